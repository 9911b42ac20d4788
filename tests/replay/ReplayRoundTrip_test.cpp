// An attempt recorded in the level scene plays back in a fresh load of it the same way: the same
// outcome, the same lives lost and the same final pose within 1 mm (a win, a fail, a win after a
// revive, and a real level with moving obstacles driven by the autopilot).
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "replay/AttemptPlayer.h"
#include "replay/AttemptRecorder.h"
#include "replay/ReplaySession.h"
#include "platform/vehicle/TruckController.h"
#include "support/LevelFixture.h"

namespace tytest {
namespace {

class ReplayRoundTrip : public LevelFixture {
protected:
    void SetUp() override {
        replay::Session::Reset();
        LevelFixture::SetUp();
    }
    void TearDown() override {
        LevelFixture::TearDown();
        replay::Session::Reset();
    }

    ty::TruckController& Truck() { return *replay::DrivenController(gm()); }

    // Starts the engine and holds the gas until `done` holds (or 30 s of game time).
    template <class Done>
    void DriveUntil(Done done) {
        if (!gm().IsEngineRunning) gm().TurnEngineOnandOff();
        Truck().codeInput.throttle = 1.0f;
        for (int i = 0; i < 60 * 30 && !done(); ++i) Step();
        Truck().codeInput = {};
    }

    // Plays the last attempt in a fresh load of the level scene to its end; the truck's position
    // at the end.
    glm::vec3 ReplayLast() {
        ty::Log::ClearCapture();
        replay::Session::SetPending(replay::Session::last());
        gm().Restart();
        EXPECT_TRUE(RunUntilSceneReplaced(scenes::kLevelSceneIndex));
        EXPECT_TRUE(replay::AttemptPlayer::instance);
        for (int i = 0; i < 60 * 60 && !replay::Session::result(); ++i) Step();
        EXPECT_TRUE(replay::Session::result()) << "the replay did not end";
        return replay::Session::result() ? replay::Session::result()->finalPosition : glm::vec3(1e9f);
    }

    void ExpectSameAsRecorded(glm::vec3 recordedEnd, replay::Outcome outcome, int livesLost) {
        const replay::Attempt& last = replay::Session::last();
        ASSERT_EQ(last.outcome, outcome);
        EXPECT_EQ(last.livesLost, livesLost);
        const glm::vec3 end = ReplayLast();
        const auto& r = *replay::Session::result();
        EXPECT_TRUE(r.matched) << replay::OutcomeLine(r.replayed) << ", off by " << r.maxDeviation << " m";
        EXPECT_EQ(r.replayed.outcome, outcome);
        EXPECT_EQ(r.replayed.livesLost, livesLost);
        EXPECT_LT(glm::distance(end, recordedEnd), 0.001f) << "ended " << glm::distance(end, recordedEnd) << " m away";
    }
};

TEST_F(ReplayRoundTrip, AWinPlaysBackToTheSameWinAndPose) {
    store().SetInt("currentlevel", 0);  // the straight run
    StartLevel();
    Step(30);  // a little idling first: the recording holds it too
    DriveUntil([] { return GameManager::IsLevelComplete; });
    ASSERT_TRUE(GameManager::IsLevelComplete);
    const glm::vec3 end = Truck().transform().position();
    const int coins = store().GetInt("coins", 0);
    SimulateGame(6.0f);
    ASSERT_EQ(store().GetInt("coins", 0), coins + 1000);
    ExpectSameAsRecorded(end, replay::Outcome::Won, 0);
    // A viewing: no payout, and the complete screen is back.
    SimulateGame(6.0f);
    EXPECT_EQ(store().GetInt("coins", 0), coins + 1000);
    EXPECT_TRUE(gm().levelCompletePanel->activeInHierarchy());
    EXPECT_FALSE(GameManager::viewingReplay);
    EXPECT_FALSE(Logged("USER_HAS_COMPLETED_LEVEL")) << "the replay sent the win event again";
}

TEST_F(ReplayRoundTrip, AFailPlaysBackToTheSameFailAndPose) {
    store().SetInt("currentlevel", 1);  // three cones in the lane
    StartLevel();
    DriveUntil([] { return GameManager::IsLevelFail; });
    ASSERT_TRUE(GameManager::IsLevelFail);
    const glm::vec3 end = Truck().transform().position();
    ExpectSameAsRecorded(end, replay::Outcome::Failed, 3);
    EXPECT_TRUE(gm().levelFailPanel->activeInHierarchy());
    EXPECT_FALSE(Logged("USER_HAS_FAIL_LEVEL_")) << "the replay sent the fail event again";
}

TEST_F(ReplayRoundTrip, AWinAfterARevivePlaysBackWithTheRevive) {
    store().SetInt("currentlevel", 1);
    StartLevel();
    DriveUntil([] { return GameManager::IsLevelFail; });
    ASSERT_TRUE(GameManager::IsLevelFail);
    Step(20);  // the fail screen stays a moment, as while the video plays
    gm().Revive();
    DriveUntil([] { return GameManager::IsLevelComplete; });
    ASSERT_TRUE(GameManager::IsLevelComplete);
    const glm::vec3 end = Truck().transform().position();
    EXPECT_EQ(replay::Session::last().revivesBeforeStep.size(), 1u);
    ExpectSameAsRecorded(end, replay::Outcome::Won, 3);
}

// A real course with swinging barrier arms and a mover, driven by the autopilot: the clock, the
// movers and the physics start from the same state at every load.
TEST_F(ReplayRoundTrip, ARealLevelWithMovingObstaclesPlaysBackTheSame) {
    std::string error;
    ASSERT_TRUE(ty::Settings::Override("test_courses", "false", error)) << error;
    testLevels = true;
    testLevel = 13;  // level 14: barrier arms and a mover
    StartLevel();
    Step(17);  // the menu would have run for some while: the clock must not matter
    app::Autopilot* pilot = app::Autopilot::EngageOnCurrentLevel();
    ASSERT_NE(pilot, nullptr);
    for (int i = 0; i < 60 * 200 && !GameManager::IsLevelComplete && !GameManager::IsLevelFail; ++i) Step();
    ASSERT_TRUE(GameManager::IsLevelComplete);
    const glm::vec3 end = Truck().transform().position();
    ExpectSameAsRecorded(end, replay::Outcome::Won, 0);
}

}  // namespace
}  // namespace tytest
