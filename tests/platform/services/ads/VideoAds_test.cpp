// The video network: readiness after initialisation (and again after every show), results from
// the network's thread at the video's end, on Skip, or at once when nothing is ready.
#include "AdsFixture.h"

namespace tytest {
namespace {

using ty::ads::AdSimulation;
using ty::ads::ShowResult;
using ty::ads::VideoAds;

// Plays the simulated video network through the fixture's stepped clock and checks when a video is
// ready, what each show reports and which overlay objects exist. A test initialises VideoAds, lets
// the latency pass, shows a video and then ends it by time, by a tap on Skip or by script. Results
// reach the fixture's notes through RecordResult, and notes add up over a test, so later
// expectations list earlier results too. Initialize, SetVideoReady and Show must come in the order
// each test gives, because a show uses up the ready video.
class VideoNetwork : public AdsFixture {
protected:
    std::function<void(ShowResult)> RecordResult() {
        return [this](ShowResult r) { Noted(ty::ads::ResultName(r)); };
    }
};

TEST_F(VideoNetwork, ReadyAfterTheLatencyOnceInitialisedAndAgainAfterEachShow) {
    EXPECT_FALSE(VideoAds::isInitialized());
    EXPECT_FALSE(VideoAds::IsReady());
    VideoAds::Initialize("1234567", true);
    VideoAds::Initialize("7654321", false);  // once only
    EXPECT_TRUE(VideoAds::isInitialized());
    Seconds(0.25f);
    EXPECT_FALSE(VideoAds::IsReady());
    Seconds(0.1f);
    EXPECT_TRUE(VideoAds::IsReady());
    EXPECT_TRUE(VideoAds::IsReady("rewardedVideo"));

    // Readiness was bracketed above: not yet at 0.25 s, there by 0.35 s. Show must take it away at
    // once, before another frame has run.
    VideoAds::Show("rewardedVideo", RecordResult());
    EXPECT_FALSE(VideoAds::IsReady()) << "used by the show";
    EXPECT_TRUE(AdSimulation::RewardedShown());
    EXPECT_FALSE(AdSimulation::InterstitialShown());
    Step();
    ASSERT_NE(OverlayObject("TestAdVideo"), nullptr);
    // One frame and 4.9 s bring no result and 0.1 s more does, so the video's length is pinned to
    // about five seconds.
    Seconds(4.9f);
    EXPECT_TRUE(notes.empty());
    Seconds(0.1f);
    EXPECT_EQ(Whats(), std::vector<std::string>{"Finished"});
    ExpectOffMainAndSameFrame();
    EXPECT_FALSE(AdSimulation::FullScreenShown());
    EXPECT_FALSE(VideoAds::IsReady());
    Seconds(0.3f);
    EXPECT_TRUE(VideoAds::IsReady()) << "the next video has arrived";

    // The default placement plays as an interstitial-like video, no result wanted.
    VideoAds::Show();
    EXPECT_TRUE(AdSimulation::InterstitialShown());
    EXPECT_FALSE(AdSimulation::RewardedShown());
    Seconds(5.1f);
    EXPECT_FALSE(AdSimulation::FullScreenShown());
}

TEST_F(VideoNetwork, NothingReadyFailsAtOnceAndNoFillKeepsItUnready) {
    Configure("auto", 300, 0.0);
    VideoAds::Show("rewardedVideo", RecordResult());  // not even initialised
    Step();
    EXPECT_EQ(Whats(), std::vector<std::string>{"Failed"});
    VideoAds::Initialize("1234567", false);
    Seconds(3.0f);
    EXPECT_FALSE(VideoAds::IsReady());
    VideoAds::Show("rewardedVideo", RecordResult());
    Step();
    // Notes are not cleared between the two shows, so the list holds the uninitialised failure and
    // the no-fill failure.
    EXPECT_EQ(Whats(), (std::vector<std::string>{"Failed", "Failed"}));
    EXPECT_FALSE(AdSimulation::FullScreenShown());
    ExpectOffMainAndSameFrame();
}

TEST_F(VideoNetwork, SkipEndsTheVideoSkipped) {
    VideoAds::Initialize("1234567", true);
    Seconds(0.3f);
    VideoAds::Show("rewardedVideo", RecordResult());
    Seconds(1.0f);
    ty::GameObject* skip = OverlayObject("AdSkipButton");
    ASSERT_NE(skip, nullptr);
    std::string why;
    EXPECT_TRUE(ui->CanTap(*skip, why)) << why;
    Tap(ty::UiModule::ScreenCenterOf(*skip));
    Step();
    EXPECT_EQ(Whats(), std::vector<std::string>{"Skipped"});
    EXPECT_EQ(OverlayObject("TestAdVideo"), nullptr);
    // Waits past the point where the video would have finished by itself, to prove that its timer
    // adds no second result.
    Seconds(5.0f);
    EXPECT_EQ(Whats().size(), 1u) << "one result a show";
}

TEST_F(VideoNetwork, ManualModeReadinessAndResultsAreScripted) {
    Configure("manual", 300, 1.0);
    AdSimulation::SetVideoReady(true);  // may come before the game initialises the network
    EXPECT_FALSE(VideoAds::IsReady());
    VideoAds::Initialize("1234567", true);
    EXPECT_TRUE(VideoAds::IsReady());
    EXPECT_FALSE(AdSimulation::FinishVideo(ShowResult::Finished)) << "nothing on screen";
    for (ShowResult r : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
        // Each show uses the video up, so every round must make one ready again before Show. The
        // ten seconds that follow are twice the length at which an automatic video finishes.
        AdSimulation::SetVideoReady(true);
        VideoAds::Show("rewardedVideo", RecordResult());
        Seconds(10.0f);
        EXPECT_TRUE(AdSimulation::RewardedShown()) << "no end by itself";
        EXPECT_TRUE(AdSimulation::FinishVideo(r));
        EXPECT_FALSE(AdSimulation::RewardedShown());
        Seconds(1.0f);
        EXPECT_FALSE(VideoAds::IsReady()) << "stays used until told otherwise";
    }
    EXPECT_EQ(Whats(), (std::vector<std::string>{"Finished", "Skipped", "Failed"}));
    for (const Note& n : notes) EXPECT_NE(n.thread, mainThread);
}

}  // namespace
}  // namespace tytest
