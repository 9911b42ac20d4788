#pragma once
// The ad network manager, one instance kept across scene loads: the banner and the two
// rectangle slots with their house-ad stand-ins, the five interstitial slots, the social and
// video networks, rewarded video and its payout by the pending reward `Option`, the mediation
// of full-screen ads, analytics start-up and events, and the house ads' click-through.
//
// The networks call their handlers on their own threads; every handler attached here posts the
// real work to the main-thread queue, where it runs at the start of a frame (and not at all
// once this manager is gone).
#include <functional>
#include <memory>
#include <string>

#include "ads/KeepAcrossLoads.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/services/ads/PrimaryAds.h"
#include "platform/services/ads/VideoAds.h"

namespace ty {
template <class T>
class ClassBuilder;
}

enum class BannerPos { TopLeft = 0, TopCenter = 1, TopRight = 2, BottomLeft = 3, BottomCenter = 4, BottomRight = 5 };
using Native1Pose = BannerPos;
using Native2Pose = BannerPos;

// What the next paid-out rewarded video grants.
enum class Reward { None, Revive, Coins, UnlockNextLevel };

class AdsManager : public ty::Component {
public:
    static inline FoundInstance<AdsManager, true> Instance;

    // Pending reward as the number the screens' interface knows it by: 0 none, 1 revive, 2 coins,
    // 3 unlock the next level. Written and read only through the two functions below.
    int Option = 0;
    void SetPendingReward(Reward r);
    Reward PendingReward() const;
    // Scene settings.
    BannerPos Banner = BannerPos::TopCenter;
    Native1Pose Native1 = BannerPos::BottomLeft;
    Native2Pose Native2 = BannerPos::BottomLeft;
    std::string FbBannerID;
    std::string FbRectID;
    std::string FbInterstitialID;
    // The test device of the targeted request (32 hex digits).
    std::string testDeviceId;
    // What a paid-out video grants, wired by the scenes: the level's revive (`Option` 1) and the
    // main menu's rewards (`Give_reward` with 0 for 100 coins, 1 for the next level).
    std::function<void()> reviveLevel;
    std::function<void(int)> giveMenuReward;

    void Awake() override;

    // --- analytics ---
    void StartFirebase();
    void LogEvent(std::string Message);

    // --- banner and rectangles ---
    void initAdmobBanner(std::string admobID);
    void InitAdmobRect(std::string AdmobRectID);
    void InitAdmobRect1(std::string AdmobRectID);
    void showBanner();
    void hideBanner();
    void ShowAdmobRect();
    void HideAdmobRect();
    void ShowAdmobRect1();
    void HideAdmobRect1();
    void DestroyAdmobRect();
    void DestroyAdmobRect1();
    void ChangebannerPosition(int pos);
    void ChangeRectPosition(int pos);
    void ChangeRect1Position(int pos);
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(std::string message);
    void HandleOnRectLoaded();
    void HandleOnRectFailedToLoad(std::string message);
    void HandleOnRect1Loaded();
    void HandleOnRect1FailedToLoad(std::string message);
    void ShowFbBanner();
    void HideFbBanner();
    void ShowFbRect();
    void HideFbRect();
    void UnityBanner();
    void HideUnityBanner();

    // --- interstitials ---
    void initAdmobInterstitial(std::string interstitialID);
    void SP_initAdmobInterstitial(std::string interstitialID);
    void LD_initAdmobInterstitial(std::string interstitialID);
    void CM_initAdmobInterstitial(std::string interstitialID);
    void PU_initAdmobInterstitial(std::string interstitialID);
    void ShowInterstitail();
    void SP_ShowInterstitail();
    void LD_ShowInterstitail();
    void CM_ShowInterstitail();
    void PU_ShowInterstitail();
    void ShowFbInterstitial();
    void Mediation();
    void PauseMediation();

    // --- video network and rewarded video ---
    void InitUnityadd(std::string _unityid, bool Test_ads);
    void ShowUnityAD();
    void showRewardedUnity();
    void CreateAndLoadRewardedAd(std::string adUnitId);
    void ShowRewardedAd();
    void GiveReward();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(std::string message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(std::string message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(ty::ads::Reward reward);

    // --- house ads ---
    void OpenCustomBannerURL();
    void OpenCustomRectURL();

    // The network objects behind the slots, by the scenario names (banner, rect, rect1;
    // interstitial, splash, loading, complete, pause; rewarded); nullptr when not created.
    std::shared_ptr<ty::ads::BannerView> ViewOfSlot(const std::string& slot) const;
    std::shared_ptr<ty::ads::InterstitialAd> InterstitialOfSlot(const std::string& slot) const;
    std::shared_ptr<ty::ads::RewardedAd> rewarded() const { return rewardedAd; }
    // The primary rewarded ad last put on screen (a payout replaces `rewardedAd` while it is up).
    std::shared_ptr<ty::ads::RewardedAd> lastShownRewarded() const { return shownRewarded_; }

    enum class Inter { Default, Splash, Loading, Complete, Pause };
    enum class Slot { Banner, Rect, Rect1 };

private:
    template <class>
    friend class ty::ClassBuilder;

    void InitializeFirebase();
    ty::ads::AdRequest CreateAdRequest() const;

    // One body for the three display slots and for the five interstitial slots.
    void CreateSlot(Slot s, const std::string& id);
    void ShowSlot(Slot s);
    void HideSlot(Slot s);
    void DestroySlot(Slot s);
    void MoveSlot(Slot s, int pos);
    void SlotLoaded(Slot s);
    void SlotFailed(Slot s, const std::string& message);
    void CreateInterstitial(Inter s, const std::string& id);
    void RequestInterstitial(Inter s);
    void ShowInterstitialOf(Inter s);
    void DestroyInterstitial(Inter s);
    void InterstitialLoaded(Inter s);
    void InterstitialClosed(Inter s);
    void ShowRewardedUnityADS();
    void HandleShowResult(ty::ads::ShowResult result);

public:
    // Destroy operations of the interstitial slots (logged, never thrown).
    void HideAdmobInterstitial();
    void SP_HideAdmobInterstitial();
    void LD_HideAdmobInterstitial();
    void CM_HideAdmobInterstitial();
    void PU_HideAdmobInterstitial();

private:
    std::shared_ptr<ty::ads::BannerView> bannerView, BannerMedium, bannerView1;
    bool BannerLoaded = false, RectLoaded = false, Rect1Loaded = false;
    std::shared_ptr<ty::ads::InterstitialAd> interstitial, sp_interstitial, ld_interstitial,
        comp_interstitial, pus_interstitial;
    bool showAdmobInsterstitial = false, SplashInter = false, LoadingInter = false,
         CompleteInter = false, PauseInter = false;
    std::shared_ptr<ty::ads::RewardedAd> rewardedAd;
    std::shared_ptr<ty::ads::RewardedAd> shownRewarded_;
    std::string zoneId = "rewardedVideo";

    struct SlotParts;
    SlotParts Parts(Slot s);
    struct InterParts;
    InterParts Parts(Inter s);
};
