// The primary network: ad-unit id checks, banner views on the overlay at their positions,
// interstitials that show only when loaded and are used up, rewarded ads that count down, pay
// and close, and the scripted notifications of manual mode.
#include <functional>
#include <stdexcept>

#include "AdsFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/window/AppFocus.h"

namespace tytest {
namespace {

using ty::ads::AdEvent;
using ty::ads::AdPosition;
using ty::ads::AdSimulation;
using ty::ads::BannerView;
using ty::ads::InterstitialAd;
using ty::ads::RewardedAd;

// Runs with the fixture's defaults, automatic mode, 300 ms latency and full fill, unless a test
// calls Configure.
class PrimaryAds : public AdsFixture {};

TEST_F(PrimaryAds, MalformedAdUnitIdsFailTheLoadWithAMessageInEveryMode) {
    // Each entry breaks one part of the form: prefix, publisher number, separator or unit number.
    // The letter among the digits and the trailing space show that the whole string must match.
    const std::vector<std::string> bad = {"",
                                          "banana",
                                          "ca-app-pub-",
                                          "ca-app-pub-3940256099942544",
                                          "ca-app-pub-/6300978111",
                                          "ca-app-pub-3940256099942544/",
                                          "ca-app-pub-39402x6099942544/6300978111",
                                          "ca-app-pub-3940256099942544/6300978111 ",
                                          "ca-app-pub-3940256099942544|6300978111"};
    // Manual mode otherwise waits for a script, so the failure arriving there too shows that the
    // id check does not depend on the mode.
    for (const char* mode : {"auto", "manual"}) {
        Configure(mode, 300, 1.0);
        for (const std::string& id : bad) {
            SCOPED_TRACE(std::string(mode) + " '" + id + "'");
            // Has to come after the previous round's Step, because each note's posted follow-up
            // writes into `notes` by index.
            notes.clear();
            auto view = BannerView::Create(id, ty::ads::kBannerSize, AdPosition::Top);
            view->OnAdLoaded(Record("loaded"));
            view->OnAdFailedToLoad(RecordMessage("failed"));
            view->LoadAd({});
            EXPECT_FALSE(AdSimulation::Fire(*view, AdEvent::Loaded)) << "a malformed unit cannot be filled";
            // One frame is enough although the latency is 300 ms: the refusal does not wait for
            // the simulated network.
            Step();
            EXPECT_EQ(Whats(), std::vector<std::string>{"failed: Invalid ad unit id '" + id + "'"});
            ExpectOffMainAndSameFrame();
            view->Destroy();
        }
    }
    // Well-formed ids, with either separator, load.
    Configure("auto", 0, 1.0);
    // Zero latency lets the single Step below deliver the load. The separators accepted are / and
    // ~, while | was refused above.
    for (const std::string& id : {kBannerUnit, std::string("ca-app-pub-3940256099942544~3347511713")}) {
        notes.clear();
        auto ad = InterstitialAd::Create(id);
        ad->OnAdLoaded(Record("loaded"));
        ad->LoadAd({});
        Step();
        EXPECT_EQ(Whats(), std::vector<std::string>{"loaded"}) << id;
    }
}

TEST_F(PrimaryAds, AMalformedAppIdIsAWarning) {
    // No line may be logged for a good id, so the count after the second call is exactly one.
    ty::ads::MobileAds::Initialize("ca-app-pub-3940256099942544~3347511713");
    EXPECT_TRUE(ty::ads::MobileAds::initialized());
    EXPECT_EQ(ty::Log::Captured().size(), 0u);
    ty::ads::MobileAds::Initialize("not-an-app");
    ASSERT_EQ(ty::Log::Captured().size(), 1u);
    EXPECT_EQ(ty::Log::Captured()[0].text, "warning: MobileAds: malformed app id 'not-an-app'");
    // The malformed id is stored all the same; the warning does not stop the initialization.
    EXPECT_EQ(ty::ads::MobileAds::appId(), "not-an-app");
}

TEST_F(PrimaryAds, ABannerViewIsDrawnAtItsPositionScaledWithTheScreen) {
    Configure("auto", 0, 1.0);
    // `min` is the lower-left corner with y pointing up. A 320 x 50 banner at the top centre
    // starts at x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670.
    struct Case {
        AdPosition position;
        ty::ads::AdSize size;
        const char* object;
        glm::vec2 min;  // at 1280 x 720 (reference size: one unit a pixel)
    };
    const Case cases[] = {
        {AdPosition::Top, ty::ads::kBannerSize, "TestAdBanner", {480, 670}},
        {AdPosition::Bottom, ty::ads::kBannerSize, "TestAdBanner", {480, 0}},
        {AdPosition::TopLeft, ty::ads::kBannerSize, "TestAdBanner", {0, 670}},
        {AdPosition::TopRight, ty::ads::kBannerSize, "TestAdBanner", {960, 670}},
        {AdPosition::BottomLeft, ty::ads::kMediumRectangleSize, "TestAdRect", {0, 0}},
        {AdPosition::BottomRight, ty::ads::kMediumRectangleSize, "TestAdRect", {1030, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object + std::string(" at ") + std::to_string(static_cast<int>(c.position)));
        // The previous round left the screen at twice the size.
        ty::Input::SetScreenSize(1280, 720);
        auto view = BannerView::Create(kBannerUnit, c.size, c.position);
        view->LoadAd({});
        // Even with zero latency the answer comes with a later frame, not inside LoadAd.
        EXPECT_EQ(OverlayObject(c.object), nullptr) << "nothing until it has loaded";
        Step();
        ASSERT_TRUE(view->IsShownOnScreen());
        ty::UiRect r = ScreenRectOf(c.object);
        EXPECT_FLOAT_EQ(r.min.x, c.min.x);
        EXPECT_FLOAT_EQ(r.min.y, c.min.y);
        EXPECT_FLOAT_EQ(r.width(), static_cast<float>(c.size.width));
        EXPECT_FLOAT_EQ(r.height(), static_cast<float>(c.size.height));
        // Twice the screen: twice the size, same corner.
        ty::Input::SetScreenSize(2560, 1440);
        Step();
        r = ScreenRectOf(c.object);
        // The lower-left corner scales with the screen: the top banner's (480, 670) becomes (960,
        // 1340).
        EXPECT_FLOAT_EQ(r.min.x, c.min.x * 2.0f);
        EXPECT_FLOAT_EQ(r.min.y, c.min.y * 2.0f);
        EXPECT_FLOAT_EQ(r.width(), 2.0f * static_cast<float>(c.size.width));
        view->Destroy();
        Step();
        EXPECT_EQ(OverlayObject(c.object), nullptr);
    }
    // The screen size is static state of Input, so it is put back for whatever runs next.
    ty::Input::SetScreenSize(1280, 720);
}

TEST_F(PrimaryAds, BannerShowHideMoveAndTheOverlayOnTopOfTheGame) {
    Configure("auto", 0, 1.0);
    // A game canvas with a high order of its own and a control where the banner will be.
    ty::GameObject& gameCanvas = ty::SceneManager::GetActiveScene().CreateObject("GameCanvas");
    gameCanvas.AddComponent<ty::Canvas>().sortingOrder = 500;
    ty::GameObject& under = gameCanvas.CreateChild("UnderBanner");
    auto& rt = under.AddComponent<ty::RectTransform>();
    // Top centre, 100 x 40 units: x from 590 to 690 and y from 680 to 720. The banner's centre at
    // (640, 695) lies inside it, so the raycast below goes through both.
    rt.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt.pivot = {0.5f, 1.0f};
    rt.sizeDelta = {100.0f, 40.0f};
    under.AddComponent<ty::Image>();

    auto view = BannerView::Create(kBannerUnit, ty::ads::kBannerSize, AdPosition::Top);
    view->LoadAd({});
    // Hidden while the load is still pending. The wish to stay hidden must outlast the load: the
    // view ends up loaded but not on screen.
    view->Hide();  // as the game does at once: nothing is visible until it asks
    Step(2);
    EXPECT_TRUE(view->isLoaded());
    EXPECT_FALSE(view->IsShownOnScreen());
    EXPECT_EQ(OverlayObject("TestAdBanner"), nullptr);
    view->Show();
    Step();
    EXPECT_TRUE(view->IsShownOnScreen());
    ASSERT_NE(OverlayObject("TestAdBanner"), nullptr);
    // The last canvas in the sorted list is the topmost, so the overlay beats even the game's
    // order of 500.
    EXPECT_EQ(ui->SortedCanvases().back(), ads->overlay()->GetComponent<ty::Canvas>()) << "drawn above the game";
    // In this scene the overlay outlives the loading of another one.
    EXPECT_EQ(ads->overlay()->scene().name(), "DontDestroyOnLoad");
    // A view lets presses through to the control under it.
    const auto hits = ui->RaycastAll(ScreenRectOf("TestAdBanner").center());
    ASSERT_FALSE(hits.empty());
    // The first hit is the game's control although the banner is drawn over it, so the banner
    // itself takes no presses.
    EXPECT_EQ(hits.front().gameObject, &under);

    view->SetPosition(AdPosition::BottomRight);
    Step();
    EXPECT_EQ(view->position(), AdPosition::BottomRight);
    // The move needs no new load. The right edge sits at the screen's 1280 and the lower edge at
    // 0.
    EXPECT_FLOAT_EQ(ScreenRectOf("TestAdBanner").max.x, 1280.0f);
    EXPECT_FLOAT_EQ(ScreenRectOf("TestAdBanner").min.y, 0.0f);
    view->Hide();
    Step();
    EXPECT_EQ(OverlayObject("TestAdBanner"), nullptr);
    // Banners do not count as full-screen ads.
    EXPECT_FALSE(AdSimulation::FullScreenShown());
}

TEST_F(PrimaryAds, AnInterstitialShowsOnlyWhenLoadedIsUsedUpAndClosesItselfHeadless) {
    auto ad = InterstitialAd::Create(kInterstitialUnit);
    ad->OnAdLoaded(Record("loaded"));
    ad->OnAdClosed(Record("closed"));
    // An interstitial that is not ready ignores Show without any notification, unlike a rewarded
    // ad, which reports the refusal.
    ad->Show();
    Step();
    EXPECT_FALSE(AdSimulation::InterstitialShown()) << "nothing loaded, nothing shown";
    ad->LoadAd({});
    // Covers the fixture's 300 ms latency.
    Seconds(0.3f);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(AdSimulation::InterstitialShown());
    EXPECT_TRUE(AdSimulation::FullScreenShown());
    EXPECT_FALSE(AdSimulation::RewardedShown());
    // The ad is spent the moment Show is called, not when it closes.
    EXPECT_FALSE(ad->IsLoaded()) << "used up by the show";
    Step();
    EXPECT_NE(OverlayObject("TestAdInterstitial"), nullptr);
    ad->Show();  // a second show of the same ad does nothing
    // The ad closes itself after 2 s. One frame plus 1.9 s makes about 1.92 s, just short of it;
    // the 0.1 s further down takes it to about 2.02 s.
    Seconds(1.9f);
    EXPECT_EQ(Whats(), std::vector<std::string>{"loaded"});
    Seconds(0.1f);
    EXPECT_EQ(Whats(), (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_FALSE(AdSimulation::InterstitialShown());
    EXPECT_EQ(OverlayObject("TestAdInterstitial"), nullptr);
    ExpectOffMainAndSameFrame();
    ad->Show();
    Step();
    EXPECT_FALSE(AdSimulation::InterstitialShown()) << "not again without a new load";
}

TEST_F(PrimaryAds, TheCloseButtonComesAfterASecondAndClosesTheInterstitial) {
    Configure("manual", 0, 1.0);  // manual: it waits for the player
    auto ad = InterstitialAd::Create(kInterstitialUnit);
    ad->OnAdClosed(Record("closed"));
    ad->LoadAd({});
    // In manual mode the load answer comes from the script, and no frame has to pass before Show.
    ASSERT_TRUE(AdSimulation::Fire(*ad, AdEvent::Loaded));
    ad->Show();
    Step();
    ASSERT_NE(OverlayObject("TestAdInterstitial"), nullptr);
    EXPECT_EQ(OverlayObject("AdCloseButton"), nullptr);
    std::string why;
    // One frame plus 0.95 s is about 0.97 s, just before the button is due. Another 0.1 s brings
    // it to about 1.07 s.
    Seconds(0.95f);
    EXPECT_EQ(OverlayObject("AdCloseButton"), nullptr);
    Seconds(0.1f);
    ty::GameObject* close = OverlayObject("AdCloseButton");
    ASSERT_NE(close, nullptr);
    // CanTap writes the reason for a refusal into `why`, which the failure message then shows.
    EXPECT_TRUE(ui->CanTap(*close, why)) << why;
    // Far longer than the 2 s after which an automatic headless interstitial closes itself.
    Seconds(5.0f);
    EXPECT_TRUE(AdSimulation::InterstitialShown()) << "manual mode: no closing by itself";
    Tap(ty::UiModule::ScreenCenterOf(*close));
    Step();
    EXPECT_EQ(Whats(), std::vector<std::string>{"closed"});
    ExpectOffMainAndSameFrame();
    EXPECT_FALSE(AdSimulation::InterstitialShown());
    EXPECT_FALSE(AdSimulation::Fire(*ad, AdEvent::Closed)) << "already closed";
}

class WindowedAds : public AdsFixture {
protected:
    // The fixture's SetUp builds the engine from this virtual method, so the override takes effect
    // before the first frame.
    ty::EngineConfig config() const override {
        ty::EngineConfig c;
        c.headless = false;
        return c;
    }
};

// Windowed, the player closes an interstitial; the rewarded video still runs its course.
TEST_F(WindowedAds, AnInterstitialWaitsForThePlayerWhileARewardedAdRunsItsCourse) {
    auto ad = InterstitialAd::Create(kInterstitialUnit);
    ad->OnAdClosed(Record("closed"));
    ad->LoadAd({});
    Seconds(0.3f);
    ad->Show();
    // Headless, the ad would have closed itself after 2 s.
    Seconds(10.0f);
    EXPECT_TRUE(AdSimulation::InterstitialShown());
    ty::GameObject* close = OverlayObject("AdCloseButton");
    ASSERT_NE(close, nullptr);
    Tap(ty::UiModule::ScreenCenterOf(*close));
    Step();
    EXPECT_EQ(Whats(), std::vector<std::string>{"closed"});

    auto rewarded = RewardedAd::Create(kRewardedUnit);
    rewarded->OnUserEarnedReward([this](const ty::ads::Reward&) { Noted("earned"); });
    rewarded->OnAdClosed(Record("rewarded closed"));
    rewarded->LoadAd({});
    Seconds(0.3f);
    rewarded->Show();
    // The rewarded ad ends after 5 s without a tap, in a window as well. The notes are not cleared
    // in between, so the interstitial's "closed" still leads the list.
    Seconds(5.0f);
    EXPECT_EQ(Whats(), (std::vector<std::string>{"closed", "earned", "rewarded closed"}));
    EXPECT_FALSE(AdSimulation::FullScreenShown());
}

TEST_F(PrimaryAds, ADestroyedInterstitialThrowsFromEveryLaterCall) {
    auto ad = InterstitialAd::Create(kInterstitialUnit);
    // The load is still pending when the ad is destroyed.
    ad->LoadAd({});
    ad->Destroy();
    EXPECT_THROW(ad->IsLoaded(), std::logic_error);
    EXPECT_THROW(ad->Show(), std::logic_error);
    EXPECT_THROW(ad->LoadAd({}), std::logic_error);
    EXPECT_THROW(ad->OnAdClosed([] {}), std::logic_error);
    EXPECT_THROW(ad->Destroy(), std::logic_error);
    // Lets more than the 300 ms latency pass, so the answer to the pending load falls due after
    // the ad is gone.
    Seconds(1.0f);
    // Fire does not throw for a destroyed ad; it returns false.
    EXPECT_FALSE(AdSimulation::Fire(*ad, AdEvent::Loaded));
}

TEST_F(PrimaryAds, ARewardedAdCountsDownPaysAndThenCloses) {
    auto ad = RewardedAd::Create(kRewardedUnit);
    ad->OnAdLoaded(Record("loaded"));
    ad->OnAdOpening(Record("opening"));
    ad->OnAdFailedToShow(RecordMessage("failed to show"));
    ty::ads::Reward paid;
    // Recorded by hand, because the reward's contents are needed as well as the note.
    ad->OnUserEarnedReward([&](const ty::ads::Reward& r) {
        paid = r;
        Noted("earned");
    });
    ad->OnAdClosed(Record("closed"));
    const auto request = ty::ads::AdRequest::Builder()
                             .AddTestDevice(ty::ads::kSimulatorTestDevice)
                             .AddKeyword("game")
                             .SetGender(ty::ads::Gender::Male)
                             .SetBirthday(1985, 1, 1)
                             .TagForChildDirectedTreatment(false)
                             .AddExtra("color_bg", "9B30FF")
                             .Build();

    ad->Show();  // not loaded: refused
    Step();
    EXPECT_EQ(Whats(), std::vector<std::string>{"failed to show: The ad is not ready to be shown"});
    EXPECT_FALSE(AdSimulation::RewardedShown());

    notes.clear();
    ad->LoadAd(request);
    EXPECT_EQ(ad->lastRequest().testDevices, std::vector<std::string>{"SIMULATOR"});
    EXPECT_EQ(ad->lastRequest().extras.at("color_bg"), "9B30FF");
    // True although the tag was given as false: the flag says that a choice was made, not which
    // one.
    EXPECT_TRUE(ad->lastRequest().childDirectedSet);
    EXPECT_EQ(ad->lastRequest().birthYear, 1985);
    Seconds(0.3f);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(AdSimulation::RewardedShown());
    EXPECT_FALSE(AdSimulation::InterstitialShown());
    Step();
    EXPECT_EQ(Whats(), (std::vector<std::string>{"loaded", "opening"}));
    // Looked up by name on each call, so it reads the text as it stands, or "(none)" when no such
    // object exists.
    auto countdown = [&] {
        auto* t = engine->FindObjectByName("Countdown");
        return t ? t->GetComponent<ty::Text>()->text : std::string("(none)");
    };
    // The seconds left are rounded up. After one frame about 4.98 s remain, shown as 5; after
    // another 2.5 s about 2.48 s remain, shown as 3.
    EXPECT_EQ(countdown(), "Reward in 5 s");
    Seconds(2.5f);
    EXPECT_EQ(countdown(), "Reward in 3 s");
    // About 4.92 s have now passed of the 5 s. The next 0.1 s crosses the end and brings both the
    // payout and the close.
    Seconds(2.4f);
    EXPECT_EQ(Whats().size(), 2u) << "no payout before the end";
    Seconds(0.1f);
    EXPECT_EQ(Whats(), (std::vector<std::string>{"loaded", "opening", "earned", "closed"}));
    // The order matters to a game that resumes on close: the reward has to be there already.
    EXPECT_EQ(notes[2].frame, notes[3].frame) << "pays, then closes, in one frame";
    EXPECT_EQ(paid.type, "coins");
    EXPECT_EQ(paid.amount, 1.0);
    EXPECT_FALSE(AdSimulation::RewardedShown());
    EXPECT_FALSE(ad->IsLoaded()) << "used up";
    ExpectOffMainAndSameFrame();
}

// The close button is the focused control in front of the game: the pad's A, Enter and B all
// press it once it shows, and none of them before.
TEST_F(PrimaryAds, PadAEnterAndBPressTheInterstitialsCloseButton) {
    // One ad serves all three rounds, since a new load makes a used ad showable again.
    auto ad = InterstitialAd::Create(kInterstitialUnit);
    ad->OnAdClosed(Record("closed"));
    struct Press {
        ty::InputEvent::Type type;
        const char* key;
    };
    for (const Press p : {Press{ty::InputEvent::Type::GamepadButtonDown, "a"}, Press{ty::InputEvent::Type::KeyDown, "Return"},
                          Press{ty::InputEvent::Type::GamepadButtonDown, "b"}}) {
        notes.clear();
        ad->LoadAd(ty::ads::AdRequest::Builder().Build());
        Seconds(0.3f);
        ASSERT_TRUE(ad->IsLoaded()) << p.key;
        ad->Show();
        // Press and release go in separate frames, and the release must be of the same device as
        // the press, or the key would stay held into the next round.
        auto press = [&] {
            ty::InputEvent down{p.type};
            down.key = p.key;
            ty::Input::Push(down);
            Step();
            ty::InputEvent up{p.type == ty::InputEvent::Type::KeyDown ? ty::InputEvent::Type::KeyUp
                                                                     : ty::InputEvent::Type::GamepadButtonUp};
            up.key = p.key;
            ty::Input::Push(up);
            Step();
        };
        // The first press falls at about 0.5 s, before the button appears at 1 s. The second comes
        // at about 1.13 s, well before the ad would close itself at 2 s, so only the press can
        // explain the close.
        Seconds(0.5f);
        press();
        EXPECT_TRUE(AdSimulation::InterstitialShown()) << p.key << " before the button shows";
        Seconds(0.6f);
        press();
        Step();
        EXPECT_FALSE(AdSimulation::InterstitialShown()) << p.key;
        EXPECT_EQ(Whats(), std::vector<std::string>{"closed"}) << p.key;
    }
}

// A window out of focus: nobody watches, so nothing counts down, pays or closes by itself.
TEST_F(PrimaryAds, NoCountdownRunsWhileTheWindowIsOutOfFocus) {
    auto rewarded = RewardedAd::Create(kRewardedUnit);
    rewarded->OnUserEarnedReward([&](const ty::ads::Reward&) { Noted("earned"); });
    auto interstitial = InterstitialAd::Create(kInterstitialUnit);
    interstitial->OnAdClosed(Record("closed"));
    rewarded->LoadAd(ty::ads::AdRequest::Builder().Build());
    interstitial->LoadAd(ty::ads::AdRequest::Builder().Build());
    Seconds(0.3f);
    // Both ads are loaded beforehand, so the focus changes below affect only the display, not the
    // loading.
    ASSERT_TRUE(rewarded->IsLoaded() && interstitial->IsLoaded());
    auto countdown = [&] {
        auto* t = engine->FindObjectByName("Countdown");
        return t ? t->GetComponent<ty::Text>()->text : std::string("(none)");
    };
    rewarded->Show();
    Seconds(1.0f);
    EXPECT_EQ(countdown(), "Reward in 4 s");
    ty::AppFocus::Notify(false);
    // Six times the length of the video, yet the text must stand still and nothing may be paid.
    Seconds(30.0f);
    EXPECT_EQ(countdown(), "Reward in 4 s");
    EXPECT_TRUE(Whats().empty());
    ty::AppFocus::Notify(true);
    // Only the remaining 4 s have to run: the countdown goes on where it stopped. No close handler
    // was set, so "earned" is the only note.
    Seconds(4.1f);
    EXPECT_EQ(Whats(), std::vector<std::string>{"earned"});

    notes.clear();
    interstitial->Show();
    // Focus is lost before the ad has had a single frame, so none of its 2 s has run; they pass
    // only after focus returns.
    ty::AppFocus::Notify(false);
    Seconds(30.0f);
    EXPECT_TRUE(AdSimulation::InterstitialShown()) << "a headless interstitial closes itself only when seen";
    ty::AppFocus::Notify(true);
    Seconds(2.1f);
    EXPECT_EQ(Whats(), std::vector<std::string>{"closed"});
    // The fixture does not reset the focus state, so the test does it itself.
    ty::AppFocus::Reset();
}

TEST_F(PrimaryAds, ManualModeDrivesEveryRewardedNotification) {
    Configure("manual", 300, 1.0);
    auto ad = RewardedAd::Create(kRewardedUnit);
    ad->OnAdOpening(Record("opening"));
    ad->OnAdFailedToShow(RecordMessage("failed to show"));
    ad->OnUserEarnedReward([this](const ty::ads::Reward&) { Noted("earned"); });
    ad->OnAdClosed(Record("closed"));
    // A notification is accepted only in a state where it could occur: opening needs an ad on
    // screen.
    EXPECT_FALSE(AdSimulation::Fire(*ad, AdEvent::Opening)) << "not on screen";
    ad->LoadAd({});
    ASSERT_TRUE(AdSimulation::Fire(*ad, AdEvent::Loaded));
    ad->Show();
    // Longer than the 5 s video, which in automatic mode would have paid and closed by now.
    Seconds(8.0f);
    EXPECT_TRUE(notes.empty()) << "nothing by itself";
    EXPECT_TRUE(AdSimulation::RewardedShown());
    EXPECT_TRUE(AdSimulation::Fire(*ad, AdEvent::Opening));
    EXPECT_FALSE(AdSimulation::Fire(*ad, AdEvent::Opening)) << "once a show";
    EXPECT_TRUE(AdSimulation::Fire(*ad, AdEvent::Closed)) << "closed early: no reward";
    // After the close the reward can no longer be earned.
    EXPECT_FALSE(AdSimulation::Fire(*ad, AdEvent::Earned));
    // Read without a Step in between: by the time Fire returns, the handlers have run.
    EXPECT_EQ(Whats(), (std::vector<std::string>{"opening", "closed"}));

    notes.clear();
    ad->LoadAd({});
    ASSERT_TRUE(AdSimulation::Fire(*ad, AdEvent::Loaded));
    ad->Show();
    // The optional text reaches the handler as its message. A failure to show also takes the ad
    // off the screen.
    EXPECT_TRUE(AdSimulation::Fire(*ad, AdEvent::FailedToShow, "Internal error"));
    EXPECT_FALSE(AdSimulation::RewardedShown());
    EXPECT_EQ(Whats(), std::vector<std::string>{"failed to show: Internal error"});
}

// A script speaks for the network, so it can only say what the network could: a shown ad is used
// up and takes no load answer until the game loads it again.
TEST_F(PrimaryAds, AShownAdTakesNoLoadAnswerUntilTheGameLoadsItAgain) {
    Configure("manual", 300, 1.0);
    auto rewarded = RewardedAd::Create(kRewardedUnit);
    auto interstitial = InterstitialAd::Create(kInterstitialUnit);
    // The two ad types are wrapped in functions, so that one sequence of steps can be run against
    // both.
    struct Case {
        const char* name;
        std::function<bool(AdEvent, std::string*)> fire;
        std::function<void()> load, show, close;
    };
    const Case cases[] = {
        {"rewarded", [&](AdEvent e, std::string* why) { return AdSimulation::Fire(*rewarded, e, {}, why); },
         [&] { rewarded->LoadAd({}); }, [&] { rewarded->Show(); },
         [&] { AdSimulation::Fire(*rewarded, AdEvent::Closed); }},
        {"interstitial", [&](AdEvent e, std::string* why) { return AdSimulation::Fire(*interstitial, e, {}, why); },
         [&] { interstitial->LoadAd({}); }, [&] { interstitial->Show(); },
         [&] { AdSimulation::Fire(*interstitial, AdEvent::Closed); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(c.fire(AdEvent::Loaded, &why));
        // Fire reports why it refused through the last argument; a null pointer there means the
        // caller does not ask.
        EXPECT_EQ(why, "it was never asked to load");
        c.load();
        ASSERT_TRUE(c.fire(AdEvent::Loaded, nullptr));
        EXPECT_TRUE(c.fire(AdEvent::Loaded, nullptr)) << "a loaded, unused ad may be answered again";
        c.show();
        c.close();
        Step();
        for (AdEvent e : {AdEvent::Loaded, AdEvent::Failed}) {
            // Cleared so that the text of an earlier refusal cannot pass for this one.
            why.clear();
            EXPECT_FALSE(c.fire(e, &why));
            EXPECT_EQ(why, "it was shown since its last load and the game has not asked it to load again");
        }
        // A new load lifts the block at once, with no frame in between.
        c.load();
        EXPECT_TRUE(c.fire(AdEvent::Loaded, nullptr));
    }
}

TEST_F(PrimaryAds, AFullScreenAdBlocksTheGamesInputAndHoldsItsSound) {
    Configure("auto", 0, 1.0);
    // A game button filling the screen, a held key and a playing sound.
    ty::GameObject& gameCanvas = ty::SceneManager::GetActiveScene().CreateObject("GameCanvas");
    gameCanvas.AddComponent<ty::Canvas>();
    ty::GameObject& buttonObject = gameCanvas.CreateChild("GameButton");
    buttonObject.AddComponent<ty::RectTransform>().Stretch();
    buttonObject.AddComponent<ty::Image>();
    int clicks = 0;
    buttonObject.AddComponent<ty::Button>().onClick.AddListener([&] { ++clicks; });
    auto& speaker = ty::SceneManager::GetActiveScene().CreateObject("Speaker").AddComponent<ty::AudioSource>();
    speaker.clip = std::make_shared<ty::AudioClip>("quiet", 1000, std::vector<float>(10000, 0.0f));
    // Looping keeps the sound from ending by itself during the test.
    speaker.loop = true;
    speaker.Play();
    ty::InputEvent key{ty::InputEvent::Type::KeyDown};
    key.key = "Up";
    // The key and the trigger are pressed once and never released. The checks after the ad rely on
    // that.
    ty::Input::Push(key);
    ty::InputEvent pad{ty::InputEvent::Type::GamepadAxis};
    pad.key = "righttrigger";
    pad.vector.x = 1.0f;
    ty::Input::Push(pad);
    Step();
    ASSERT_TRUE(ty::Input::GetKey("Up"));
    // Shows that the button does react to this point before the ad covers it, so the missing click
    // later means something.
    Tap({640.0f, 360.0f});
    ASSERT_EQ(clicks, 1);

    auto ad = RewardedAd::Create(kRewardedUnit);
    ad->LoadAd({});
    Step();
    ad->Show();
    Step();
    // Taken one frame after the show, when the sound is already held.
    const float t = speaker.time();
    Seconds(1.0f);
    // The key is still physically down, but under the ad it reads as released, and the axis as 0.
    EXPECT_FALSE(ty::Input::GetKey("Up"));
    EXPECT_EQ(ty::Input::GetAxis("righttrigger"), 0.0f);
    EXPECT_FLOAT_EQ(speaker.time(), t) << "sound held";
    EXPECT_FALSE(ty::AudioListener::pause) << "the game's own switch is left alone";
    Tap({640.0f, 360.0f});
    EXPECT_EQ(clicks, 1) << "the ad's shade takes the tap";

    // With the second and the frames already passed this goes beyond the 5 s video.
    Seconds(4.5f);  // paid and closed
    ASSERT_FALSE(AdSimulation::FullScreenShown());
    // No new press was sent, so the input kept the true state underneath and only masked it.
    EXPECT_TRUE(ty::Input::GetKey("Up")) << "the key still held reads again";
    EXPECT_EQ(ty::Input::GetAxis("righttrigger"), 1.0f);
    Step(5);
    // The sound goes on from where it was held.
    EXPECT_GT(speaker.time(), t);
    Tap({640.0f, 360.0f});
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace tytest
