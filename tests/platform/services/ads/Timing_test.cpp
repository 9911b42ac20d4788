// When the simulated networks answer: after the latency of unscaled frame time, filled at the
// configured rate with a seeded roll, on a network thread, in the frame that is due, with what the
// handlers post to the main thread running in that same frame. Manual mode answers only when told.
#include <map>

#include "AdsFixture.h"

namespace tytest {
namespace {

using ty::ads::AdEvent;
using ty::ads::AdSimulation;
using ty::ads::BannerView;
using ty::ads::InterstitialAd;

class Timing : public AdsFixture {};

TEST_F(Timing, AnswersAfterTheLatencyOfUnscaledTimeOnANetworkThread) {
    struct Case {
        int latencyMs;
        float timeScale;
        int frames;  // at 60 frames a second, counted from the frame that asked
    };
    // The fail screen slows the clock to 0.001; the network keeps real time.
    for (const Case c : {Case{0, 1.0f, 1}, Case{300, 1.0f, 18}, Case{300, 0.001f, 18}, Case{1000, 1.0f, 60}}) {
        SCOPED_TRACE("latency " + std::to_string(c.latencyMs) + " ms, time scale " + std::to_string(c.timeScale));
        notes.clear();
        Configure("auto", c.latencyMs, 1.0);
        ty::Time::SetTimeScale(c.timeScale);
        auto view = BannerView::Create(kBannerUnit, ty::ads::kBannerSize, ty::ads::AdPosition::Bottom);
        view->OnAdLoaded(Record("loaded"));
        view->LoadAd({});
        const long long asked = Frame();
        Step(c.frames - 1);
        EXPECT_TRUE(notes.empty()) << "answered early, frame " << Frame() - asked;
        EXPECT_FALSE(view->isLoaded());
        Step();
        ASSERT_EQ(Whats(), std::vector<std::string>{"loaded"});
        EXPECT_EQ(notes[0].frame, asked + c.frames);
        EXPECT_TRUE(view->isLoaded());
        ExpectOffMainAndSameFrame();
        view->Destroy();
    }
    ty::Time::SetTimeScale(1.0f);
}

TEST_F(Timing, FillRateDecidesLoadedOrNoFillAndTheSeedFixesWhich) {
    auto run = [&](double fill, uint64_t seed) {
        Configure("auto", 100, fill, seed);
        std::string outcome;
        std::vector<std::shared_ptr<InterstitialAd>> ads;
        for (int i = 0; i < 40; ++i) {
            auto ad = InterstitialAd::Create(kInterstitialUnit);
            ad->OnAdLoaded([&outcome] { outcome += 'L'; });
            ad->OnAdFailedToLoad([&outcome](const std::string& m) { outcome += m == "No fill" ? 'F' : '?'; });
            ad->LoadAd({});
            ads.push_back(ad);
            Step();
        }
        Seconds(0.2f);
        return outcome;
    };
    EXPECT_EQ(run(1.0, 7), std::string(40, 'L'));
    EXPECT_EQ(run(0.0, 7), std::string(40, 'F'));
    const std::string half = run(0.5, 7);
    ASSERT_EQ(half.size(), 40u);
    EXPECT_NE(half.find('L'), std::string::npos) << half;
    EXPECT_NE(half.find('F'), std::string::npos) << half;
    EXPECT_EQ(run(0.5, 7), half) << "the same seed gives the same fills";
    EXPECT_NE(run(0.5, 8), half) << "another seed, other fills";
}

TEST_F(Timing, ManualModeAnswersOnlyWhenFired) {
    Configure("manual", 0, 1.0);
    EXPECT_TRUE(AdSimulation::manual());
    auto view = BannerView::Create(kBannerUnit, ty::ads::kBannerSize, ty::ads::AdPosition::Top);
    view->OnAdLoaded(Record("loaded"));
    view->OnAdFailedToLoad(RecordMessage("failed"));
    EXPECT_FALSE(AdSimulation::Fire(*view, AdEvent::Loaded)) << "nothing is loading yet";
    view->LoadAd({});
    Seconds(10.0f);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(AdSimulation::Fire(*view, AdEvent::Closed)) << "a banner does not close";

    // Fired: the handler has run on the network's thread when Fire returns; its follow-up runs
    // in the next frame's drain.
    EXPECT_TRUE(AdSimulation::Fire(*view, AdEvent::Failed, "Network error"));
    ASSERT_EQ(Whats(), std::vector<std::string>{"failed: Network error"});
    EXPECT_NE(notes[0].thread, mainThread);
    Step();
    EXPECT_EQ(notes[0].appliedFrame, Frame());

    // A script may answer a load that has been answered already (it speaks for the network).
    EXPECT_TRUE(AdSimulation::Fire(*view, AdEvent::Loaded));
    EXPECT_TRUE(view->isLoaded());
    view->LoadAd({});
    EXPECT_TRUE(AdSimulation::Fire(*view, AdEvent::Loaded));
    EXPECT_TRUE(view->isLoaded());
    EXPECT_EQ(Whats().back(), "loaded");
}

TEST_F(Timing, AStaleAnswerIsDroppedWhenTheLoadIsRepeatedOrTheViewDestroyed) {
    auto view = BannerView::Create(kBannerUnit, ty::ads::kBannerSize, ty::ads::AdPosition::Top);
    view->OnAdLoaded(Record("loaded"));
    view->LoadAd({});
    Seconds(0.2f);
    view->LoadAd({});  // starts over: one answer, 300 ms after this one
    Seconds(0.2f);
    EXPECT_TRUE(notes.empty());
    Seconds(0.15f);
    EXPECT_EQ(Whats(), std::vector<std::string>{"loaded"});

    auto gone = BannerView::Create(kBannerUnit, ty::ads::kBannerSize, ty::ads::AdPosition::Top);
    gone->OnAdLoaded(Record("gone loaded"));
    gone->LoadAd({});
    gone->Destroy();
    Seconds(1.0f);
    EXPECT_EQ(Whats(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(gone->isDestroyed());
    EXPECT_FALSE(gone->IsShownOnScreen());
}

TEST_F(Timing, AHandlerMayCallTheNetworkBackAndAReloadLoopWaitsForTheNextFrame) {
    Configure("auto", 0, 0.0);
    auto ad = InterstitialAd::Create(kInterstitialUnit);
    int failures = 0;
    ad->OnAdFailedToLoad([&](const std::string&) {
        ++failures;
        ad->LoadAd({});  // from the network's thread, as games do
    });
    ad->LoadAd({});
    Step(5);
    EXPECT_EQ(failures, 5) << "one answer a frame, never a loop within one";
}

// Two runs of the same script with the same seed give the same notifications in the same frames.
TEST_F(Timing, RunsRepeatExactly) {
    auto run = [&] {
        ty::ads::AdSimulation::Reset();
        Configure("auto", 250, 0.6, 42);
        notes.clear();
        std::vector<std::shared_ptr<BannerView>> views;
        std::vector<std::shared_ptr<InterstitialAd>> inters;
        ty::ads::VideoAds::Initialize("1234567", true);
        for (int i = 0; i < 12; ++i) {
            auto v = BannerView::Create(kBannerUnit, ty::ads::kBannerSize, ty::ads::AdPosition::Top);
            v->OnAdLoaded(Record("banner " + std::to_string(i)));
            v->OnAdFailedToLoad(RecordMessage("banner " + std::to_string(i)));
            v->LoadAd({});
            views.push_back(v);
            auto a = InterstitialAd::Create(kInterstitialUnit);
            a->OnAdLoaded([this, raw = a.get(), i] {
                Noted("interstitial " + std::to_string(i));
                raw->Show();
            });
            a->OnAdClosed(Record("closed " + std::to_string(i)));
            a->LoadAd({});
            inters.push_back(a);
            Step(7);
        }
        Seconds(30.0f);
        std::vector<std::string> seq;
        const long long base = notes.empty() ? 0 : notes.front().frame;
        for (const Note& n : notes) seq.push_back(std::to_string(n.frame - base) + " " + n.what);
        seq.push_back(ty::ads::VideoAds::IsReady() ? "video ready" : "video not ready");
        return seq;
    };
    const auto first = run();
    EXPECT_GT(first.size(), 12u);
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace tytest
