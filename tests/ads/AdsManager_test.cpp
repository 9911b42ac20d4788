// The ad manager's slots, interstitial family, rewarded video and mediation, driven through the
// simulated networks as their notifications arrive.
#include "ads/AdsFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Inspector.h"
#include "platform/services/ads/VideoAds.h"
#include "platform/storage/PlayerPrefs.h"

using tytest::AdsFixture;
using ty::ads::AdEvent;
using ty::ads::AdSimulation;

TEST_F(AdsFixture, HooksHideTheirOwnSlotsOnly) {
    Boot();
    Fire("banner", AdEvent::Loaded);
    Fire("rect", AdEvent::Loaded);
    // The test creates the second rectangle's view itself, and this has to come before the
    // notification, which needs a view to be delivered to.
    ads().InitAdmobRect1(ty::PlayerPrefs::GetString("AdmobRect1"));
    Fire("rect1", AdEvent::Loaded);
    // Looks the view up on each call, so it reads the slot's current state and not that of a view
    // held from earlier.
    auto shown = [&](const char* slot) { return ads().ViewOfSlot(slot)->IsShownOnScreen(); };

    // Resume hides the banner and the second rectangle, not the first.
    ads().showBanner();
    ads().ShowAdmobRect();
    ads().ShowAdmobRect1();
    Step();
    ADCalling::Instance->Resume();
    Step();
    EXPECT_FALSE(shown("banner"));
    EXPECT_TRUE(shown("rect"));
    EXPECT_FALSE(shown("rect1"));

    // MenuBack hides the banner and the first rectangle, not the second.
    ads().showBanner();
    // The first rectangle is still up from the round above, so only the banner and the second one
    // have to be shown again.
    ads().ShowAdmobRect1();
    Step();
    ADCalling::Instance->MenuBack();
    Step();
    EXPECT_FALSE(shown("banner"));
    EXPECT_FALSE(shown("rect"));
    EXPECT_TRUE(shown("rect1"));
}

TEST_F(AdsFixture, SecondRectangleAfterHomeShowsTheHousePictureUntilTheNewViewLoads) {
    Boot();
    ads().InitAdmobRect1("ca-app-pub-1234567890123456/4444444444");
    Fire("rect1", AdEvent::Loaded);
    ADCalling::Instance->Home();
    // The slot still hands out the old view after Home(), marked as destroyed, until
    // InitAdmobRect1() puts a new one in its place.
    EXPECT_TRUE(ads().ViewOfSlot("rect1")->isDestroyed());
    // The next level scene creates a new view, which has not loaded yet.
    ads().InitAdmobRect1("ca-app-pub-1234567890123456/4444444444");
    // Asked for before the new view has loaded, so the house picture stands in and the view itself
    // stays off screen. The Loaded notification then swaps the two without a second show call.
    ads().ShowAdmobRect1();
    EXPECT_TRUE(HouseShown(&Downloader::Rect1Image));
    EXPECT_FALSE(ads().ViewOfSlot("rect1")->IsShownOnScreen());
    Fire("rect1", AdEvent::Loaded);
    EXPECT_FALSE(HouseShown(&Downloader::Rect1Image)) << "its loaded handler takes the house picture down";
}

TEST_F(AdsFixture, ChangePositionUsesItsOwnNumberingAndShows) {
    Boot();
    Fire("banner", AdEvent::Loaded);
    const auto before = ads().ViewOfSlot("banner")->position();
    // Position 0 leaves the banner where it is but still shows it, so the call is never a plain
    // no-op here.
    ads().ChangebannerPosition(0);
    EXPECT_EQ(ads().ViewOfSlot("banner")->position(), before);
    EXPECT_TRUE(ads().ViewOfSlot("banner")->IsShownOnScreen());
    // The numbers are the method's own and are not the values of AdPosition, so each pair is spelt
    // out: 1 is the top right corner, 3 the top edge.
    const std::pair<int, ty::ads::AdPosition> moves[] = {{1, ty::ads::AdPosition::TopRight},
                                                         {2, ty::ads::AdPosition::BottomRight},
                                                         {3, ty::ads::AdPosition::Top},
                                                         {4, ty::ads::AdPosition::Bottom}};
    for (auto [pos, where] : moves) {
        ads().ChangebannerPosition(pos);
        EXPECT_EQ(ads().ViewOfSlot("banner")->position(), where) << pos;
    }
}

TEST_F(AdsFixture, MenuPlacementsFollowTheirFlags) {
    Boot();
    // Interstitial off, banner and rectangle on: both house pictures, no pending interstitial,
    // the event all the same.
    ty::PlayerPrefs::SetString("SettingPanel", "false");
    // Only this flag was changed; the banner and rectangle flags keep their first-run "true".
    // Neither view has loaded, which is why house pictures appear.
    ADCalling::Instance->SettingPanel();
    EXPECT_TRUE(HouseShown(&Downloader::Banner));
    EXPECT_TRUE(HouseShown(&Downloader::RectImage));
    EXPECT_TRUE(Logged("Logging an Event: Settingpanel"));
    ADCalling::Instance->MenuBack();
    // The mode-selection hook uses the splash slot, not the default one.
    Fire("splash", AdEvent::Loaded);  // the start-up's pending splash show
    EXPECT_TRUE(AdSimulation::InterstitialShown());
    Fire("splash", AdEvent::Closed);
    ADCalling::Instance->MapPanel();
    // The splash slot has nothing loaded, so the hook only leaves a show pending. The Loaded
    // notification that follows completes it, which also proves which slot was asked.
    EXPECT_FALSE(AdSimulation::InterstitialShown());
    Fire("splash", AdEvent::Loaded);
    EXPECT_TRUE(AdSimulation::InterstitialShown());
    Fire("splash", AdEvent::Closed);
    EXPECT_TRUE(Logged("Logging an Event: ModeSelection"));
}

// "InterstitialMinGap": a placement within that many seconds of the last full-screen ad asks
// for none; past it, or with the default 0 (or a value that is no number), the placements as
// written. Banners and rectangles are not held back.
TEST_F(AdsFixture, InterstitialMinGapHoldsBackPlacementsTooSoonAfterTheLastFullScreenAd) {
    Boot();
    Fire("splash", AdEvent::Loaded);  // the start-up's pending splash show
    Fire("splash", AdEvent::Closed);
    auto afterSeconds = [&](float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) Step();
    };
    auto winShows = [&] {
        if (!ads().InterstitialOfSlot("interstitial")->IsLoaded()) Fire("interstitial", AdEvent::Loaded);
        ADCalling::Instance->GameWinPanel();
        Step();
        const bool shown = AdSimulation::InterstitialShown();
        if (shown) Fire("interstitial", AdEvent::Closed);
        return shown;
    };
    for (const char* value : {"", "0", "banana", "-5"}) {
        ty::PlayerPrefs::SetString("InterstitialMinGap", value);
        EXPECT_EQ(ADCalling::MinGapSeconds(), 0.0) << value;
        EXPECT_TRUE(winShows()) << "'" << value << "' right after the splash";
    }
    ty::PlayerPrefs::SetString("InterstitialMinGap", "30");
    afterSeconds(10.0f);
    EXPECT_FALSE(winShows()) << "10 s after the last one";
    EXPECT_TRUE(Logged("ADCalling: GameWin skipped, within InterstitialMinGap"));
    EXPECT_TRUE(HouseShown(&Downloader::Banner)) << "the banner is no full-screen ad";
    afterSeconds(21.0f);
    EXPECT_TRUE(winShows()) << "31 s after the last one";
    EXPECT_FALSE(winShows()) << "and the gap starts again";
}

TEST_F(AdsFixture, VideoNetworkStartsOnce) {
    Boot();
    EXPECT_TRUE(ty::ads::VideoAds::isInitialized());
    // A different id is passed on purpose: the call must return without starting the network
    // again.
    ads().InitUnityadd("9999999", true);  // nothing: already initialised
    EXPECT_TRUE(ty::ads::VideoAds::isInitialized());
}

TEST_F(AdsFixture, MediationFailuresAreLoggedAndSwallowed) {
    Boot();
    // Nothing loaded, no video, and no social interstitial wrapper in the scenes.
    for (auto* w : engine->FindObjectsOfType<ty::ads::SocialInterstitial>()) ty::Destroy(*w);
    // Lets the destruction take effect, so that Mediation() finds no wrapper left.
    Step();
    // With every source gone the attempt throws inside Mediation(). Reaching the next line shows
    // that the exception did not escape, and the log shows that it was raised.
    ads().Mediation();
    EXPECT_TRUE(Logged("Exception Generated"));
}

TEST_F(AdsFixture, PauseMediationPrefersTheVideoThenTheDefaultSlotThenTheSplashSlot) {
    Boot();
    Fire("splash", AdEvent::Loaded);
    // Closing the start-up interstitial also empties the splash slot, so anything seen on screen
    // later comes from PauseMediation().
    Fire("splash", AdEvent::Closed);  // the start-up's splash show is done
    AdSimulation::SetVideoReady(true);
    Step();
    ads().PauseMediation();
    Step();
    EXPECT_TRUE(AdSimulation::InterstitialShown()) << "the video network's video";
    // InterstitialShown() covers videos as well, so the video has to end before the same check can
    // speak for the default slot.
    ASSERT_TRUE(AdSimulation::FinishVideo(ty::ads::ShowResult::Finished));
    Step();
    // Takes the first choice away; with the default slot loaded next, the second choice is the one
    // that can answer.
    AdSimulation::SetVideoReady(false);
    Fire("interstitial", AdEvent::Loaded);
    ads().PauseMediation();
    Step();
    EXPECT_TRUE(AdSimulation::InterstitialShown()) << "the default slot, loaded";
    Fire("interstitial", AdEvent::Closed);
    // Closing used up the default slot's ad and no video is ready, so the call falls through to
    // the splash slot. That one is not loaded either, so the only trace is its pending flag, read
    // as text through the inspector table.
    ads().PauseMediation();
    EXPECT_TRUE(ty::Inspector::Find("AdsManager")->FindField("SplashInter")->getText(&ads()) == "true")
        << "the splash slot waits for its load";
    EXPECT_FALSE(Logged("Exception Generated"));
}

TEST_F(AdsFixture, RewardedRequestIsTargeted) {
    Boot();
    // Set before the rewarded ad is created, because the request is built during that call. The id
    // is added after the built-in "SIMULATOR" entry and does not replace it.
    ads().testDeviceId = "0123456789ABCDEF0123456789ABCDEF";
    ads().CreateAndLoadRewardedAd("ca-app-pub-1234567890123456/7777777777");
    const auto& req = ads().rewarded()->lastRequest();
    EXPECT_EQ(req.testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(req.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(req.gender, ty::ads::Gender::Male);
    EXPECT_EQ(req.birthYear, 1985);
    // Two fields are checked because "not child-directed" has to be stated explicitly:
    // childDirected alone would be false for a request that never set it.
    EXPECT_TRUE(req.childDirectedSet);
    EXPECT_FALSE(req.childDirected);
    EXPECT_EQ(req.extras.at("color_bg"), "9B30FF");
}

TEST_F(AdsFixture, HouseAdTapsOpenTheStoredAddresses) {
    Boot();
    ads().OpenCustomBannerURL();
    // An ASSERT, since calling back() on an empty list is undefined and the test must stop first.
    ASSERT_FALSE(ty::Application::openedUrls().empty());
    EXPECT_EQ(ty::Application::openedUrls().back(), "https://house.example.com/banner-click");
    ads().OpenCustomRectURL();
    // The newest entry is now the rectangle's address, which shows that each tap reads its own
    // key, "BannerclickURL" or "RectclickURL", as written on the first run.
    EXPECT_EQ(ty::Application::openedUrls().back(), "https://house.example.com/rect-click");
}
