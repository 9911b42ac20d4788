// AdsManager: analytics, the display slots, the interstitial family, the video network and
// rewarded video, house-ad click-through. Sections in that order.
#include "ads/AdsManager.h"

#include <chrono>
#include <functional>
#include <stdexcept>

#include "ads/AdKeys.h"
#include "ads/Downloader.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/Analytics.h"
#include "platform/services/ads/SocialAds.h"
#include "platform/storage/PlayerPrefs.h"

using ty::Log;
namespace ads = ty::ads;

namespace {

// Brings a network notification onto the main thread; dropped once the manager is gone.
void OnMainThread(const ty::Ref<AdsManager>& manager, std::function<void(AdsManager&)> fn) {
    // The closure owns copies of the handle and the function, since the network's callback has
    // returned by the time the queue runs it. The manager is looked up inside the closure, not
    // when posting, so one destroyed between the two is noticed.
    ty::MainThreadQueue::Post([manager, fn = std::move(fn)] {
        if (AdsManager* m = manager.TryGet()) fn(*m);
    });
}

// Translates the scene setting into the network's own enum. The switch has no default; a number
// outside 0 to 5 that was cast into BannerPos, such as 9, matches no case and ends at Top through
// the last return.
ads::AdPosition NetworkPosition(BannerPos p) {
    switch (p) {
        case BannerPos::TopLeft: return ads::AdPosition::TopLeft;
        case BannerPos::TopCenter: return ads::AdPosition::Top;
        case BannerPos::TopRight: return ads::AdPosition::TopRight;
        case BannerPos::BottomLeft: return ads::AdPosition::BottomLeft;
        case BannerPos::BottomCenter: return ads::AdPosition::Bottom;
        case BannerPos::BottomRight: return ads::AdPosition::BottomRight;
    }
    return ads::AdPosition::Top;
}

// Shared by LogEvent and the two mediation methods, which swallow the exception after this
// warning: a failed event or ad must not stop the game code that asked for it.
void LogException(const std::exception& e) { Log::Warning(std::string("Exception Generated") + e.what()); }

}  // namespace

void AdsManager::Awake() {
    // An object that registration turns down stops here and does no further set-up.
    if (!RegisterKeptInstance<AdsManager>(*this, Instance)) return;
    // Option is a reflected field and may hold a number before Awake, so the kept instance starts
    // with nothing to pay out.
    SetPendingReward(Reward::None);
}

// --- analytics ---

void AdsManager::StartFirebase() {
    ty::Ref<AdsManager> self(this);
    // The analytics service may only be configured once its dependency check reports Available, so
    // InitializeFirebase is called from the continuation and nowhere else. The check can outlast
    // this object, hence the handle instead of a captured this.
    ty::analytics::Analytics::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [self](const ty::Task<ty::analytics::DependencyStatus>& check) {
            AdsManager* m = self.TryGet();
            if (!m) return;
            const auto status = check.Result();
            // Any other status leaves analytics unconfigured for this run; nothing here repeats
            // the check.
            if (status == ty::analytics::DependencyStatus::Available) m->InitializeFirebase();
            else Log::Error("Could not resolve all Firebase dependencies: " + ty::analytics::StatusName(status));
        });
}

void AdsManager::InitializeFirebase() {
    using ty::analytics::Analytics;
    Log::Info("Enabling data collection.");
    // Collection is switched on before the user properties and session limits are set.
    Analytics::SetAnalyticsCollectionEnabled(true);
    Log::Info("Set user properties.");
    Analytics::SetUserProperty(ty::analytics::kUserPropertySignUpMethod, "Google");
    Analytics::SetUserId("uber_user_510");
    Analytics::SetMinimumSessionDuration(std::chrono::seconds(10));
    // Half an hour without activity ends a session, so a player who comes back after 20 minutes
    // continues the old one.
    Analytics::SetSessionTimeoutDuration(std::chrono::minutes(30));
    Log::Info("Firebase Initialized");
}

void AdsManager::LogEvent(std::string Message) {
    try {
        ty::analytics::Analytics::LogEvent(Message);
        // Written after the call, so this line in the log means the service accepted the event
        // without throwing.
        Log::Info("Logging an Event: " + Message);
    } catch (const std::exception& e) {
        LogException(e);
    }
}

// --- banner and rectangles ---

struct AdsManager::SlotParts {
    // The view and the flag are references into the manager: assigning through a SlotParts changes
    // the member itself. Position and size are copies taken when Parts ran. Build one per call and
    // don't store it, as the references are good only while the manager lives.
    std::shared_ptr<ads::BannerView>& view;
    bool& loaded;
    BannerPos position;
    ads::AdSize size;
    // Member pointers, not bound calls, because the Downloader is looked up at the moment of use
    // and may be absent.
    void (Downloader::*showHouse)();
    void (Downloader::*hideHouse)();
};

// The one table that ties a slot to its members. Rect uses BannerMedium with the Native1 position,
// Rect1 uses bannerView1 with Native2. The banner leaves the switch and takes the final return, so
// every path yields a full set. A new slot needs its own case here, or it would silently act on
// the banner.
AdsManager::SlotParts AdsManager::Parts(Slot s) {
    switch (s) {
        case Slot::Rect:
            return {BannerMedium, RectLoaded, Native1, ads::kMediumRectangleSize, &Downloader::ShowCustomrect,
                    &Downloader::HideCustomRect};
        case Slot::Rect1:
            return {bannerView1, Rect1Loaded, Native2, ads::kMediumRectangleSize, &Downloader::ShowCustomrect1,
                    &Downloader::HideCustomRect1};
        case Slot::Banner: break;
    }
    return {bannerView, BannerLoaded, Banner, ads::kBannerSize, &Downloader::ShowCustomBanner,
            &Downloader::HideCustombanner};
}

void AdsManager::CreateSlot(Slot s, const std::string& id) {
    SlotParts p = Parts(s);
    // The view held before is replaced, not destroyed.
    p.view = ads::BannerView::Create(id, p.size, NetworkPosition(p.position));
    // The display slots load with an untargeted request; the targeted one from CreateAdRequest
    // goes to the rewarded ad only.
    const ads::AdRequest plain;
    ty::Ref<AdsManager> self(this);
    // Both handlers are attached before LoadAd so that no early answer is missed. They carry the
    // slot, not the view, and SlotFailed or SlotLoaded finds the members again through Parts on
    // the main thread.
    p.view->OnAdFailedToLoad([self, s](const std::string& message) {
        OnMainThread(self, [s, message](AdsManager& m) { m.SlotFailed(s, message); });
    });
    p.view->OnAdLoaded([self, s] { OnMainThread(self, [s](AdsManager& m) { m.SlotLoaded(s); }); });
    p.view->LoadAd(plain);
    // Loading must not put the ad on screen by itself; only ShowSlot or MoveSlot does that.
    p.view->Hide();
}

// Marks the slot ready but leaves the network's view hidden. For the banner: showBanner before the
// load puts up the house picture, the load sets the flag and takes that picture down, and the next
// showBanner shows the network's view.
void AdsManager::SlotLoaded(Slot s) {
    Log::Info("HandleAdLoaded event received");
    SlotParts p = Parts(s);
    p.loaded = true;
    // The banner and the level rectangle take their house picture down with them; the menu
    // rectangle leaves a house picture that is up where it is.
    if (s == Slot::Rect) p.view->Hide();
    else HideSlot(s);
}

void AdsManager::SlotFailed(Slot s, const std::string& message) {
    Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    SlotParts p = Parts(s);
    if (p.view) p.view->Destroy();
    // With the flag cleared, later shows fall back to the house picture until the slot is created
    // again and has loaded. No retry is made here.
    p.loaded = false;
}

void AdsManager::ShowSlot(Slot s) {
    SlotParts p = Parts(s);
    // The flag decides between the network's view and the house picture, so the two are never both
    // asked for by one call. With neither a loaded view nor a Downloader in the scene, nothing is
    // shown.
    if (p.loaded && p.view) p.view->Show();
    else if (Downloader* house = Downloader::Instance.TryGet()) (house->*p.showHouse)();
}

void AdsManager::HideSlot(Slot s) {
    SlotParts p = Parts(s);
    // A scene without house pictures (the boot splash) has nothing to hide.
    if (Downloader* house = Downloader::Instance.TryGet()) (house->*p.hideHouse)();
    // Both are hidden without asking which one is up, and the loaded flag stays as it is, so the
    // next show can use the same view again.
    if (p.view) p.view->Hide();
}

void AdsManager::DestroySlot(Slot s) {
    SlotParts p = Parts(s);
    if (p.view) p.view->Destroy();
    // The next level scene's new view has not loaded yet: until it has, a show gives the house
    // picture rather than an empty, unloaded view.
    if (s == Slot::Rect1) p.loaded = false;
}

void AdsManager::MoveSlot(Slot s, int pos) {
    SlotParts p = Parts(s);
    if (!p.view) return;
    // These numbers are the callers' own and differ from BannerPos: 1 is the top right here but
    // TopCenter there. The new place is not written back to the scene setting, so a view created
    // later starts from that setting again.
    switch (pos) {
        case 1: p.view->SetPosition(ads::AdPosition::TopRight); break;
        case 2: p.view->SetPosition(ads::AdPosition::BottomRight); break;
        case 3: p.view->SetPosition(ads::AdPosition::Top); break;
        case 4: p.view->SetPosition(ads::AdPosition::Bottom); break;
        default: break;
    }
    // Moving also puts the view on screen, even if it was hidden before or the number matched no
    // case.
    p.view->Show();
}

// The named entry points from here on only choose the slot; behaviour belongs in the shared bodies
// above, where a change reaches all three slots.
void AdsManager::initAdmobBanner(std::string admobID) { CreateSlot(Slot::Banner, admobID); }
void AdsManager::InitAdmobRect(std::string AdmobRectID) { CreateSlot(Slot::Rect, AdmobRectID); }
void AdsManager::InitAdmobRect1(std::string AdmobRectID) { CreateSlot(Slot::Rect1, AdmobRectID); }
void AdsManager::showBanner() { ShowSlot(Slot::Banner); }
void AdsManager::hideBanner() { HideSlot(Slot::Banner); }
void AdsManager::ShowAdmobRect() { ShowSlot(Slot::Rect); }
void AdsManager::HideAdmobRect() { HideSlot(Slot::Rect); }
void AdsManager::ShowAdmobRect1() { ShowSlot(Slot::Rect1); }
void AdsManager::HideAdmobRect1() { HideSlot(Slot::Rect1); }
void AdsManager::DestroyAdmobRect() { DestroySlot(Slot::Rect); }
void AdsManager::DestroyAdmobRect1() { DestroySlot(Slot::Rect1); }
void AdsManager::ChangebannerPosition(int pos) { MoveSlot(Slot::Banner, pos); }
void AdsManager::ChangeRectPosition(int pos) { MoveSlot(Slot::Rect, pos); }
void AdsManager::ChangeRect1Position(int pos) { MoveSlot(Slot::Rect1, pos); }
// Direct entries to the same bodies the network callbacks reach. They run at once on the caller's
// thread without going through the queue, so call them from the main thread.
void AdsManager::HandleOnAdLoaded() { SlotLoaded(Slot::Banner); }
void AdsManager::HandleOnAdFailedToLoad(std::string message) { SlotFailed(Slot::Banner, message); }
void AdsManager::HandleOnRectLoaded() { SlotLoaded(Slot::Rect); }
void AdsManager::HandleOnRectFailedToLoad(std::string message) { SlotFailed(Slot::Rect, message); }
void AdsManager::HandleOnRect1Loaded() { SlotLoaded(Slot::Rect1); }
void AdsManager::HandleOnRect1FailedToLoad(std::string message) { SlotFailed(Slot::Rect1, message); }

void AdsManager::ShowFbBanner() { ads::SocialBanner::Instance->LoadBanner(FbBannerID); }
void AdsManager::HideFbBanner() {
    // Hiding disposes of the social banner instead of keeping it, so the next ShowFbBanner loads a
    // new one.
    if (ads::SocialBanner::Instance->HasBannerView()) ads::SocialBanner::Instance->DisposeBanner();
}
void AdsManager::ShowFbRect() { ads::SocialRect::Instance->LoadRect(FbRectID); }
void AdsManager::HideFbRect() {
    if (ads::SocialRect::Instance->HasRectView()) ads::SocialRect::Instance->DisposeRect();
}
// The video network shows no banner.
void AdsManager::UnityBanner() {}
void AdsManager::HideUnityBanner() {}

// The caller gets a share in the ownership, so a view it holds outlives its replacement in the
// slot. An unknown name and a slot not yet created both give nullptr and can't be told apart.
std::shared_ptr<ads::BannerView> AdsManager::ViewOfSlot(const std::string& slot) const {
    if (slot == "banner") return bannerView;
    if (slot == "rect") return BannerMedium;
    if (slot == "rect1") return bannerView1;
    return nullptr;
}

ads::AdRequest AdsManager::CreateAdRequest() const {
    return ads::AdRequest::Builder()
        .AddTestDevice(ads::kSimulatorTestDevice)
        .AddTestDevice(testDeviceId)
        .AddKeyword("game")
        .SetGender(ads::Gender::Male)
        .SetBirthday(1985, 1, 1)
        .TagForChildDirectedTreatment(false)
        .AddExtra("color_bg", "9B30FF")
        .Build();
}

// --- interstitials ---

struct AdsManager::InterParts {
    // As with SlotParts, both are references into the manager. The pending flag records that a
    // show was asked for while no ad was ready.
    std::shared_ptr<ads::InterstitialAd>& ad;
    bool& pending;
};

// Pairs each slot's ad with its own pending flag, so a late load in one slot can't use up a
// request made for another.
AdsManager::InterParts AdsManager::Parts(Inter s) {
    switch (s) {
        case Inter::Splash: return {sp_interstitial, SplashInter};
        case Inter::Loading: return {ld_interstitial, LoadingInter};
        case Inter::Complete: return {comp_interstitial, CompleteInter};
        case Inter::Pause: return {pus_interstitial, PauseInter};
        case Inter::Default: break;
    }
    return {interstitial, showAdmobInsterstitial};
}

// The pending flag is left alone here: a show asked for before the slot existed is still
// remembered and is met when this ad loads.
void AdsManager::CreateInterstitial(Inter s, const std::string& id) {
    InterParts p = Parts(s);
    p.ad = ads::InterstitialAd::Create(id);
    p.ad->LoadAd(ads::AdRequest{});
    ty::Ref<AdsManager> self(this);
    // Closing an ad starts the next load, which keeps the slot stocked without the screens having
    // to ask.
    p.ad->OnAdClosed([self, s] { OnMainThread(self, [s](AdsManager& m) { m.InterstitialClosed(s); }); });
    p.ad->OnAdLoaded([self, s] { OnMainThread(self, [s](AdsManager& m) { m.InterstitialLoaded(s); }); });
}

void AdsManager::RequestInterstitial(Inter s) {
    InterParts p = Parts(s);
    // Loads again into the same object, which keeps its unit identifier and handlers. For a slot
    // that was never created this does nothing.
    if (p.ad) p.ad->LoadAd(ads::AdRequest{});
}

void AdsManager::InterstitialLoaded(Inter s) {
    InterParts p = Parts(s);
    if (!p.pending) return;  // kept until a show asks for it
    // Cleared before the show so that one request gives one ad. A show without a ready ad sets the
    // flag and loads; the load clears it and shows; closing loads again, and that ad waits because
    // the flag is now false.
    p.pending = false;
    p.ad->Show();
}

void AdsManager::InterstitialClosed(Inter s) { RequestInterstitial(s); }

void AdsManager::ShowInterstitialOf(Inter s) {
    InterParts p = Parts(s);
    if (p.ad && p.ad->IsLoaded()) {
        p.ad->Show();
        return;
    }
    // Shown by the loaded handler when this load completes, however late.
    p.pending = true;
    RequestInterstitial(s);
}

void AdsManager::DestroyInterstitial(Inter s) {
    try {
        InterParts p = Parts(s);
        // Thrown inside this method's own try, so a slot that was never created ends in the same
        // warning as a Destroy that fails.
        if (!p.ad) throw std::logic_error("the interstitial was never created");
        p.ad->Destroy();
    } catch (const std::exception& e) {
        Log::Warning(std::string("AdsManager: exception: ") + e.what());
    }
}

void AdsManager::initAdmobInterstitial(std::string id) { CreateInterstitial(Inter::Default, id); }
void AdsManager::SP_initAdmobInterstitial(std::string id) { CreateInterstitial(Inter::Splash, id); }
void AdsManager::LD_initAdmobInterstitial(std::string id) { CreateInterstitial(Inter::Loading, id); }
void AdsManager::CM_initAdmobInterstitial(std::string id) { CreateInterstitial(Inter::Complete, id); }
void AdsManager::PU_initAdmobInterstitial(std::string id) { CreateInterstitial(Inter::Pause, id); }
void AdsManager::ShowInterstitail() { ShowInterstitialOf(Inter::Default); }
void AdsManager::SP_ShowInterstitail() { ShowInterstitialOf(Inter::Splash); }
void AdsManager::LD_ShowInterstitail() { ShowInterstitialOf(Inter::Loading); }
void AdsManager::CM_ShowInterstitail() { ShowInterstitialOf(Inter::Complete); }
void AdsManager::PU_ShowInterstitail() { ShowInterstitialOf(Inter::Pause); }
void AdsManager::HideAdmobInterstitial() { DestroyInterstitial(Inter::Default); }
void AdsManager::SP_HideAdmobInterstitial() { DestroyInterstitial(Inter::Splash); }
void AdsManager::LD_HideAdmobInterstitial() { DestroyInterstitial(Inter::Loading); }
void AdsManager::CM_HideAdmobInterstitial() { DestroyInterstitial(Inter::Complete); }
void AdsManager::PU_HideAdmobInterstitial() { DestroyInterstitial(Inter::Pause); }

// Answers to other names than ViewOfSlot, and again gives nullptr both for an unknown name and for
// a slot not created.
std::shared_ptr<ads::InterstitialAd> AdsManager::InterstitialOfSlot(const std::string& slot) const {
    if (slot == "interstitial") return interstitial;
    if (slot == "splash") return sp_interstitial;
    if (slot == "loading") return ld_interstitial;
    if (slot == "complete") return comp_interstitial;
    if (slot == "pause") return pus_interstitial;
    return nullptr;
}

// Only Mediation catches what this throws; a caller that uses the method directly has to expect
// the exception.
void AdsManager::ShowFbInterstitial() {
    // No wrapper in the scenes: the handle throws, and the mediation logs it.
    ty::Ref<ads::SocialInterstitial> wrapper(ty::Engine::Current().FindObjectOfType<ads::SocialInterstitial>());
    wrapper->LoadInterstitial(FbInterstitialID);
    ads::SocialInterstitial::Instance->ShowInterstitial();
}

void AdsManager::Mediation() {
    try {
        // The order is primary network, video network, social network. Readiness is tested first
        // because ShowInterstitail on an empty slot would set its pending flag, and that ad would
        // pop up later on top of the one chosen here.
        if (interstitial && interstitial->IsLoaded()) ShowInterstitail();
        else if (ads::VideoAds::IsReady()) ShowUnityAD();
        else ShowFbInterstitial();
    } catch (const std::exception& e) {
        LogException(e);
    }
}

void AdsManager::PauseMediation() {
    try {
        // A pause prefers the video network, the reverse of Mediation. The return keeps it to one
        // ad per pause.
        if (ads::VideoAds::IsReady()) {
            ShowUnityAD();
            return;
        }
        // The default slot when it has one ready, else the splash slot, which shows as soon as
        // its next load completes.
        if (interstitial && interstitial->IsLoaded()) ShowInterstitail();
        else SP_ShowInterstitail();
    } catch (const std::exception& e) {
        LogException(e);
    }
}

// --- video network and rewarded video ---

void AdsManager::InitUnityadd(std::string _unityid, bool Test_ads) {
    // The first call fixes the identifier and the test mode; later calls with other values have no
    // effect once the network is initialized.
    if (!ads::VideoAds::isInitialized()) ads::VideoAds::Initialize(_unityid, Test_ads);
}

void AdsManager::ShowUnityAD() {
    // Shown without a result callback, so this path pays no reward. When no video is ready,
    // nothing happens and nothing is logged.
    if (ads::VideoAds::IsReady()) ads::VideoAds::Show();
}

void AdsManager::showRewardedUnity() {
    if (ads::VideoAds::IsReady()) ShowRewardedUnityADS();
}

void AdsManager::ShowRewardedUnityADS() {
    if (!ads::VideoAds::IsReady()) {
        Log::Info("UnityAD Failed to Fetch");
        return;
    }
    ty::Ref<AdsManager> self(this);
    // Readiness is asked of the default placement; the rewarded placement is shown.
    ads::VideoAds::Show(zoneId, [self](ads::ShowResult result) {
        // The result is copied into the posted work, and the payout runs on the main thread, where
        // the scene's objects may be touched.
        OnMainThread(self, [result](AdsManager& m) { m.HandleShowResult(result); });
    });
}

void AdsManager::HandleShowResult(ads::ShowResult result) {
    const std::string name = ads::ResultName(result);
    Log::Info(name);
    // Only a video watched to its end pays. Any other result leaves Option as it was until the
    // next SetPendingReward or payout.
    if (result == ads::ShowResult::Finished) GiveReward();
    else Log::Info("No award given. Result was :: " + name);
}

// Each call makes a new ad object with a full set of handlers. All of them are attached before
// LoadAd, so an early answer is not lost.
void AdsManager::CreateAndLoadRewardedAd(std::string adUnitId) {
    rewardedAd = ads::RewardedAd::Create(adUnitId);
    ty::Ref<AdsManager> self(this);
    // Turns a handler method into a callback that posts it. The method pointer is captured by
    // value because the callback runs long after this function has returned.
    auto relay = [self](void (AdsManager::*handler)()) {
        return [self, handler] { OnMainThread(self, [handler](AdsManager& m) { (m.*handler)(); }); };
    };
    auto relayMessage = [self](void (AdsManager::*handler)(std::string)) {
        return [self, handler](const std::string& message) {
            // The text is copied because the network passes it by reference and the handler runs
            // only in a later frame.
            OnMainThread(self, [handler, message](AdsManager& m) { (m.*handler)(message); });
        };
    };
    rewardedAd->OnAdLoaded(relay(&AdsManager::HandleRewardedAdLoaded));
    rewardedAd->OnAdFailedToLoad(relayMessage(&AdsManager::HandleRewardedAdFailedToLoad));
    rewardedAd->OnAdOpening(relay(&AdsManager::HandleRewardedAdOpening));
    rewardedAd->OnAdFailedToShow(relayMessage(&AdsManager::HandleRewardedAdFailedToShow));
    rewardedAd->OnUserEarnedReward([self](const ads::Reward& reward) {
        OnMainThread(self, [reward](AdsManager& m) { m.HandleUserEarnedReward(reward); });
    });
    rewardedAd->OnAdClosed(relay(&AdsManager::HandleRewardedAdClosed));
    rewardedAd->LoadAd(CreateAdRequest());
}

void AdsManager::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        // Keeps the ad on screen alive: earning the reward runs GiveReward, which replaces
        // rewardedAd while this one may still be open.
        shownRewarded_ = rewardedAd;
        rewardedAd->Show();
    } else {
        // Without a loaded primary ad the video network stands in. Both ways end in GiveReward, so
        // the caller sets the pending reward once, before calling this.
        showRewardedUnity();
    }
}

// The one place the rewards meet their numbers.
void AdsManager::SetPendingReward(Reward r) {
    // PendingReward below is the inverse and must be changed together with this. There is no
    // default, so a compiler that checks enum switches can point out a reward without a number.
    switch (r) {
        case Reward::None: Option = 0; break;
        case Reward::Revive: Option = 1; break;
        case Reward::Coins: Option = 2; break;
        case Reward::UnlockNextLevel: Option = 3; break;
    }
}

Reward AdsManager::PendingReward() const {
    // Option can also be written from outside as a plain number; one that stands for no reward,
    // such as 7, reads as None and pays nothing.
    switch (Option) {
        case 1: return Reward::Revive;
        case 2: return Reward::Coins;
        case 3: return Reward::UnlockNextLevel;
        default: return Reward::None;
    }
}

void AdsManager::GiveReward() {
    // The menu's payout takes its own numbers: 1 the next level, 0 the coins.
    switch (PendingReward()) {
        case Reward::UnlockNextLevel: giveMenuReward(1); break;
        case Reward::Coins: giveMenuReward(0); break;
        case Reward::Revive: reviveLevel(); break;
        case Reward::None: break;
    }
    // Cleared after paying, so a second notification for the same video finds None and pays
    // nothing.
    SetPendingReward(Reward::None);
    // Runs after a payout from either network, and even when nothing was pending. The unit
    // identifier is read from the preference store each time, so a changed one takes effect with
    // the next ad.
    CreateAndLoadRewardedAd(adkeys::Read(adkeys::kRewarded));
}

void AdsManager::HandleRewardedAdLoaded() { Log::Info("HandleRewardedAdLoaded event received"); }
// A failed load only leaves the ad unready, and ShowRewardedAd then turns to the video network.
void AdsManager::HandleRewardedAdFailedToLoad(std::string message) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
}
void AdsManager::HandleRewardedAdOpening() { Log::Info("HandleRewardedAdOpening event received"); }
void AdsManager::HandleRewardedAdFailedToShow(std::string message) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
}
// Closing pays nothing; the payout hangs on HandleUserEarnedReward alone.
void AdsManager::HandleRewardedAdClosed() { Log::Info("HandleRewardedAdClosed event received"); }
// The reward's type and amount do not matter: Option says what is paid.
void AdsManager::HandleUserEarnedReward(ads::Reward) { GiveReward(); }

// --- house ads ---

void AdsManager::OpenCustomBannerURL() { ty::Application::OpenURL(adkeys::Read(adkeys::kBannerClickUrl)); }
// The address is read at the click, so a value stored after start-up already applies to the next
// one.
void AdsManager::OpenCustomRectURL() { ty::Application::OpenURL(adkeys::Read(adkeys::kRectClickUrl)); }

// Registers members under text names. Each text is written separately from the member, so renaming
// a member leaves its registered name unchanged. Private fields can be listed because the header
// makes ClassBuilder a friend.
TY_REFLECT(AdsManager) {
    r.Instance(&AdsManager::Instance);
    // Exposed as the raw number, so a write by this name bypasses SetPendingReward and must use
    // that method's numbers.
    r.Field("Option", &AdsManager::Option);
    r.Field("Banner", &AdsManager::Banner);
    r.Field("Native1", &AdsManager::Native1);
    r.Field("Native2", &AdsManager::Native2);
    r.Field("FbBannerID", &AdsManager::FbBannerID);
    r.Field("FbRectID", &AdsManager::FbRectID);
    r.Field("FbInterstitialID", &AdsManager::FbInterstitialID);
    r.Field("BannerLoaded", &AdsManager::BannerLoaded);
    r.Field("RectLoaded", &AdsManager::RectLoaded);
    r.Field("Rect1Loaded", &AdsManager::Rect1Loaded);
    // Setting one of these five flags has the effect of a show request: the next load completed in
    // that slot goes on screen by itself.
    r.Field("showAdmobInsterstitial", &AdsManager::showAdmobInsterstitial);
    r.Field("SplashInter", &AdsManager::SplashInter);
    r.Field("LoadingInter", &AdsManager::LoadingInter);
    r.Field("CompleteInter", &AdsManager::CompleteInter);
    r.Field("PauseInter", &AdsManager::PauseInter);
    // The header's default placement name holds unless another value is set through this field.
    r.Field("zoneId", &AdsManager::zoneId);
    r.Op("StartFirebase", &AdsManager::StartFirebase);
    r.Op("LogEvent", &AdsManager::LogEvent);
    r.Op("initAdmobBanner", &AdsManager::initAdmobBanner);
    r.Op("InitAdmobRect", &AdsManager::InitAdmobRect);
    r.Op("InitAdmobRect1", &AdsManager::InitAdmobRect1);
    r.Op("showBanner", &AdsManager::showBanner);
    r.Op("hideBanner", &AdsManager::hideBanner);
    r.Op("ShowAdmobRect", &AdsManager::ShowAdmobRect);
    r.Op("HideAdmobRect", &AdsManager::HideAdmobRect);
    r.Op("ShowAdmobRect1", &AdsManager::ShowAdmobRect1);
    r.Op("HideAdmobRect1", &AdsManager::HideAdmobRect1);
    r.Op("DestroyAdmobRect", &AdsManager::DestroyAdmobRect);
    r.Op("DestroyAdmobRect1", &AdsManager::DestroyAdmobRect1);
    r.Op("ChangebannerPosition", &AdsManager::ChangebannerPosition);
    r.Op("ChangeRectPosition", &AdsManager::ChangeRectPosition);
    r.Op("ChangeRect1Position", &AdsManager::ChangeRect1Position);
    r.Op("ShowFbBanner", &AdsManager::ShowFbBanner);
    r.Op("HideFbBanner", &AdsManager::HideFbBanner);
    r.Op("ShowFbRect", &AdsManager::ShowFbRect);
    r.Op("HideFbRect", &AdsManager::HideFbRect);
    r.Op("UnityBanner", &AdsManager::UnityBanner);
    r.Op("HideUnityBanner", &AdsManager::HideUnityBanner);
    // Each slot has its own entries for create, show and destroy; a new interstitial slot needs
    // all three here as well as its case in Parts.
    r.Op("initAdmobInterstitial", &AdsManager::initAdmobInterstitial);
    r.Op("SP_initAdmobInterstitial", &AdsManager::SP_initAdmobInterstitial);
    r.Op("LD_initAdmobInterstitial", &AdsManager::LD_initAdmobInterstitial);
    r.Op("CM_initAdmobInterstitial", &AdsManager::CM_initAdmobInterstitial);
    r.Op("PU_initAdmobInterstitial", &AdsManager::PU_initAdmobInterstitial);
    r.Op("ShowInterstitail", &AdsManager::ShowInterstitail);
    r.Op("SP_ShowInterstitail", &AdsManager::SP_ShowInterstitail);
    r.Op("LD_ShowInterstitail", &AdsManager::LD_ShowInterstitail);
    r.Op("CM_ShowInterstitail", &AdsManager::CM_ShowInterstitail);
    r.Op("PU_ShowInterstitail", &AdsManager::PU_ShowInterstitail);
    r.Op("HideAdmobInterstitial", &AdsManager::HideAdmobInterstitial);
    r.Op("SP_HideAdmobInterstitial", &AdsManager::SP_HideAdmobInterstitial);
    r.Op("LD_HideAdmobInterstitial", &AdsManager::LD_HideAdmobInterstitial);
    r.Op("CM_HideAdmobInterstitial", &AdsManager::CM_HideAdmobInterstitial);
    r.Op("PU_HideAdmobInterstitial", &AdsManager::PU_HideAdmobInterstitial);
    r.Op("ShowFbInterstitial", &AdsManager::ShowFbInterstitial);
    r.Op("Mediation", &AdsManager::Mediation);
    r.Op("PauseMediation", &AdsManager::PauseMediation);
    r.Op("ShowUnityAD", &AdsManager::ShowUnityAD);
    r.Op("showRewardedUnity", &AdsManager::showRewardedUnity);
    r.Op("CreateAndLoadRewardedAd", &AdsManager::CreateAndLoadRewardedAd);
    r.Op("ShowRewardedAd", &AdsManager::ShowRewardedAd);
    r.Op("GiveReward", &AdsManager::GiveReward);
    r.Op("OpenCustomBannerURL", &AdsManager::OpenCustomBannerURL);
    r.Op("OpenCustomRectURL", &AdsManager::OpenCustomRectURL);
}
