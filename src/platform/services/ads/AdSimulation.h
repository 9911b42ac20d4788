#pragma once
// How the simulated ad networks behave, and the handles scenarios and tests use to drive them.
//
// Auto mode (build setting "ads" = "auto"): every load is answered after "ads_latency_ms" of
// unscaled frame time, filled with probability "ads_fill" (seeded, so runs repeat); full-screen
// ads run their course (an interstitial's close button appears after 1 s; a rewarded video
// counts down 5 s, pays and closes; headless, they close themselves after their length). Manual
// mode ("ads" = "manual"): nothing happens by itself; Fire and the video calls below deliver
// every notification. Either way a notification is handed to the network's own thread, which
// calls the handlers; the frame that hands it over waits until they have run, so what they post
// to the main-thread queue runs in that same frame's drain and runs repeat exactly.
//
// While a full-screen ad is up, pointer and keyboard input to the game is blocked and game sound
// is paused; the frame loop goes on. Views are drawn as labelled "Test ad" panels on an overlay
// canvas kept across scene loads (the same objects exist headless).
//
// Overlay objects, by name (scenario targets): "AdsOverlay" (the canvas), "TestAdBanner" and
// "TestAdRect" (primary views), "TestSocialBanner" (top centre) and "TestSocialRect" (centre),
// "TestAdInterstitial", "TestSocialInterstitial", "TestAdRewarded", "TestAdVideo" (full-screen,
// each a shade that takes every press), "AdCloseButton" (interstitials, after 1 s) and
// "AdSkipButton" (video). Checks made at once, with nothing to tell the game, answer in the next
// frame in every mode: a malformed ad-unit or placement id fails its load, a rewarded show with
// nothing loaded fails to show, a video show with nothing ready ends Failed.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/ads/PrimaryAds.h"
#include "platform/services/ads/VideoAds.h"

namespace ty::ads {

enum class AdEvent { Loaded, Failed, Closed, Opening, FailedToShow, Earned };
enum class SocialSlot { Banner, Rect, Interstitial };

// The frame-loop side of the simulation: timing, the overlay and input blocking. Installed by
// the program in every run (headless too).
class AdsModule : public EngineModule {
public:
    AdsModule();
    ~AdsModule() override;
    const char* ModuleName() const override { return "Ads"; }
    void PollInput() override;
    void UiEvents() override;
    void OnSceneUnloading(Scene&) override;

    // The overlay canvas's object (nullptr before the first frame), for tests and tools.
    GameObject* overlay() const;

private:
    void Sync();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class AdSimulation {
public:
    // Reads "ads", "ads_latency_ms" and "ads_fill"; called by the program at start.
    static void ConfigureFromSettings(uint64_t seed);
    static bool manual();

    // Delivers a notification as the network would; false when it does not apply (never asked
    // to load, destroyed, nothing shown, ...). Loaded and Failed settle the last load whether or
    // not it is still out, but never for an ad shown since its last load (the real network
    // answers nothing for a used ad); Closed closes a shown ad, etc. `why`, when given, says why
    // a load answer did not apply.
    static bool Fire(BannerView& view, AdEvent e, const std::string& message = {}, std::string* why = nullptr);
    static bool Fire(InterstitialAd& ad, AdEvent e, const std::string& message = {}, std::string* why = nullptr);
    static bool Fire(RewardedAd& ad, AdEvent e, const std::string& message = {}, std::string* why = nullptr);
    static bool FireSocial(SocialSlot slot, bool loaded);
    // The video network: readiness of every placement, and the result of the video on screen.
    static void SetVideoReady(bool ready);
    static bool FinishVideo(ShowResult result);

    // On screen now.
    static bool InterstitialShown();  // a primary or social interstitial, or a plain video
    static bool RewardedShown();      // a primary rewarded ad or a rewarded-placement video
    static bool FullScreenShown();
    static void Reset();  // tests
};

}  // namespace ty::ads
