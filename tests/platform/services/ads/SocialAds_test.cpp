// The social network's wrapper components: registered instances, load results applied on the
// main thread in the frame they arrive (and dropped for a wrapper that has gone), views shown at
// their own places once loaded, an interstitial shown only when loaded.
#include "AdsFixture.h"
#include "platform/core/Inspector.h"

namespace tytest {
namespace {

using ty::ads::AdSimulation;
using ty::ads::SocialBanner;
using ty::ads::SocialInterstitial;
using ty::ads::SocialRect;
using ty::ads::SocialSlot;

bool answered = false;

// Answers the banner load in its Update and destroys the wrapper in the same frame.
class AnswerAndDestroy : public ty::Component {
public:
    SocialBanner* target = nullptr;
    void Update() override {
        if (!target) return;
        answered = AdSimulation::FireSocial(SocialSlot::Banner, true);
        ty::Destroy(target->gameObject());
        target = nullptr;
    }
};

class SocialAds : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        holder = &ty::SceneManager::GetActiveScene().CreateObject("SocialAds");
        banner = &holder->AddComponent<SocialBanner>();
        rect = &holder->AddComponent<SocialRect>();
        inter = &holder->AddComponent<SocialInterstitial>();
    }
    // Logs the wrappers wrote since the mark.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : ty::Log::Captured()) out.push_back(l.text);
        return out;
    }
    ty::GameObject* holder = nullptr;
    SocialBanner* banner = nullptr;
    SocialRect* rect = nullptr;
    SocialInterstitial* inter = nullptr;
};

TEST_F(SocialAds, WrappersRegisterTheirInstancesAndShowViewsOnceLoaded) {
    EXPECT_EQ(SocialBanner::Instance.TryGet(), banner);
    EXPECT_EQ(SocialRect::Instance.TryGet(), rect);
    EXPECT_EQ(SocialInterstitial::Instance.TryGet(), inter);

    // Scenes and scenarios reach them by class name too.
    EXPECT_EQ(ty::Inspector::Resolve("SocialBanner"), banner);
    std::string error;
    ASSERT_TRUE(ty::Inspector::Call(*banner, "LoadBanner", std::string("1234_5678"), error)) << error;
    rect->LoadRect("1234_9999");
    EXPECT_TRUE(banner->HasBannerView());
    EXPECT_FALSE(banner->IsShownOnScreen());
    Step(17);
    EXPECT_FALSE(banner->IsShownOnScreen());
    Step();  // the answer arrives and is applied in this frame's drain
    EXPECT_TRUE(banner->IsShownOnScreen());
    EXPECT_TRUE(rect->IsShownOnScreen());
    Step();
    const ty::UiRect b = ScreenRectOf("TestSocialBanner");
    EXPECT_FLOAT_EQ(b.height(), 50.0f);
    EXPECT_FLOAT_EQ(b.max.y, 720.0f);
    EXPECT_FLOAT_EQ(b.center().x, 640.0f);
    const ty::UiRect r = ScreenRectOf("TestSocialRect");
    EXPECT_FLOAT_EQ(r.height(), 250.0f);
    EXPECT_EQ(r.center(), glm::vec2(640.0f, 360.0f));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Social banner loaded", "Social rectangle loaded"}));

    // A new load disposes of the shown banner first; dispose removes it.
    banner->LoadBanner("1234_5678");
    Step();
    EXPECT_TRUE(banner->HasBannerView());
    EXPECT_FALSE(banner->IsShownOnScreen());
    EXPECT_EQ(OverlayObject("TestSocialBanner"), nullptr);
    rect->DisposeRect();
    EXPECT_FALSE(rect->HasRectView());
    Step();
    EXPECT_EQ(OverlayObject("TestSocialRect"), nullptr);
    Seconds(0.3f);
    EXPECT_TRUE(banner->IsShownOnScreen());
    EXPECT_FALSE(rect->IsShownOnScreen()) << "its answer was thrown away with it";
}

TEST_F(SocialAds, AResultForAWrapperThatHasGoneIsDropped) {
    Configure("manual", 0, 1.0);
    banner->LoadBanner("1234_5678");
    ty::Destroy(*holder);
    Step();
    EXPECT_EQ(SocialBanner::Instance.TryGet(), nullptr);
    EXPECT_FALSE(AdSimulation::FireSocial(SocialSlot::Banner, true));

    // Gone between the network's answer and the main thread's turn: being destroyed, or
    // already freed (answered during a frame, freed at its end, the drain comes next frame).
    auto& again = ty::SceneManager::GetActiveScene().CreateObject("Again").AddComponent<SocialBanner>();
    again.LoadBanner("1234_5678");
    ASSERT_TRUE(AdSimulation::FireSocial(SocialSlot::Banner, true));
    ty::Destroy(again.gameObject());
    Step(2);
    auto& third = ty::SceneManager::GetActiveScene().CreateObject("Third").AddComponent<SocialBanner>();
    third.LoadBanner("1234_5678");
    ty::SceneManager::GetActiveScene().CreateObject("Answerer").AddComponent<AnswerAndDestroy>().target = &third;
    Step(3);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(ty::Log::Captured().empty()) << Lines().front();
}

TEST_F(SocialAds, FailuresAndEmptyPlacementsLeaveNothingOnScreen) {
    Configure("auto", 0, 0.0);
    banner->LoadBanner("1234_5678");
    rect->LoadRect("");
    Step(2);
    EXPECT_FALSE(banner->IsShownOnScreen());
    EXPECT_FALSE(rect->IsShownOnScreen());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Social banner failed to load: No fill",
                                                 "Social rectangle failed to load: Invalid placement id ''"}));
}

TEST_F(SocialAds, TheInterstitialShowsOnlyWhatHasLoadedAndKeepsAReadyOne) {
    inter->ShowInterstitial();
    EXPECT_FALSE(AdSimulation::InterstitialShown());
    // The game asks for a load right before each show.
    inter->LoadInterstitial("1234_1111");
    inter->ShowInterstitial();
    EXPECT_FALSE(AdSimulation::InterstitialShown()) << "not loaded yet";
    Seconds(0.3f);
    ASSERT_TRUE(inter->IsLoaded());
    inter->LoadInterstitial("1234_1111");
    EXPECT_TRUE(inter->IsLoaded()) << "the ready one is kept";
    inter->ShowInterstitial();
    EXPECT_TRUE(AdSimulation::InterstitialShown());
    EXPECT_TRUE(AdSimulation::FullScreenShown());
    EXPECT_FALSE(inter->IsLoaded()) << "used up";
    Step();
    EXPECT_NE(OverlayObject("TestSocialInterstitial"), nullptr);
    EXPECT_TRUE(ty::Input::gameInputBlocked());
    Seconds(2.0f);
    EXPECT_FALSE(AdSimulation::InterstitialShown()) << "headless, it ends by itself";
    EXPECT_FALSE(ty::Input::gameInputBlocked());
}

TEST_F(SocialAds, ManualModeLoadsOnlyWhenFired) {
    Configure("manual", 0, 1.0);
    EXPECT_FALSE(AdSimulation::FireSocial(SocialSlot::Interstitial, true)) << "nothing loading";
    inter->LoadInterstitial("1234_1111");
    Seconds(5.0f);
    EXPECT_FALSE(inter->IsLoaded());
    ASSERT_TRUE(AdSimulation::FireSocial(SocialSlot::Interstitial, true));
    EXPECT_FALSE(inter->IsLoaded()) << "applied on the main thread, at the next frame's drain";
    Step();
    EXPECT_TRUE(inter->IsLoaded());
    rect->LoadRect("1234_9999");
    ASSERT_TRUE(AdSimulation::FireSocial(SocialSlot::Rect, false));
    Step();
    EXPECT_FALSE(rect->IsShownOnScreen());
    EXPECT_TRUE(rect->HasRectView());
}

}  // namespace
}  // namespace tytest
