// The best attempt drives along as a ghost in the next attempts of its level: a see-through truck
// on the recorded poses, with nothing that collides or sounds; the settings switch hides it.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/TruckController.h"
#include "progress/PrefKeys.h"
#include "replay/AttemptRecorder.h"
#include "replay/GhostTruck.h"
#include "replay/ReplaySession.h"
#include "support/LevelFixture.h"

namespace tytest {
namespace {

// SetUp wins level 0 once at full throttle, so each test starts with a recorded best attempt in
// the replay session. Restart then reloads the level scene, and Ghost finds the ghost truck in it,
// or null. The session outlives a scene load, which is how the attempt reaches the next try, so it
// is reset on both sides of the fixture to keep attempts from crossing between tests.
class GhostTest : public LevelFixture {
protected:
    void SetUp() override {
        replay::Session::Reset();
        LevelFixture::SetUp();
        store().SetInt("currentlevel", 0);
        StartLevel();
        gm().TurnEngineOnandOff();
        replay::DrivenController(gm())->codeInput.throttle = 1.0f;
        // At most 1200 steps, 20 s of game time; a run that has not won by then fails the assert
        // below, and gtest skips the test body.
        for (int i = 0; i < 60 * 20 && !GameManager::IsLevelComplete; ++i) Step();
        ASSERT_TRUE(GameManager::IsLevelComplete);
    }
    void TearDown() override {
        LevelFixture::TearDown();
        replay::Session::Reset();
    }
    replay::GhostTruck* Ghost() { return ty::FindObjectOfType<replay::GhostTruck>(); }
    void Restart() {
        gm().Restart();
        ASSERT_TRUE(RunUntilSceneReplaced(scenes::kLevelSceneIndex));
    }
};

TEST_F(GhostTest, TheBestWinDrivesAlongSeeThroughWithoutCollidersOrSound) {
    EXPECT_EQ(Ghost(), nullptr) << "a first attempt has no ghost";
    Restart();
    replay::GhostTruck* ghost = Ghost();
    ASSERT_NE(ghost, nullptr);
    ty::GameObject& g = ghost->gameObject();
    EXPECT_TRUE(g.GetComponentsInChildren<ty::Collider>(true).empty());
    EXPECT_TRUE(g.GetComponentsInChildren<ty::Rigidbody>(true).empty());
    EXPECT_TRUE(g.GetComponentsInChildren<ty::AudioSource>(true).empty());
    EXPECT_EQ(g.GetComponent<ty::TruckController>(), nullptr);
    const auto meshes = g.GetComponentsInChildren<ty::MeshRenderer>(true);
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_FALSE(meshes.empty());
    for (auto* m : meshes) {
        EXPECT_TRUE(m->material().transparent);
        EXPECT_LT(m->material().color.a, 0.5f);
    }
    // It follows the recorded poses step by step while the truck stands still.
    const replay::Attempt best = *replay::Session::LoadBest(0);
    Step(90);
    // The counter is one past the pose on show. Were it still 0, the subtraction would wrap to a
    // huge index and the next assert would stop the test.
    const size_t at = ghost->step() - 1;
    ASSERT_LT(at, best.steps.size());
    EXPECT_EQ(g.transform().position(), best.steps[at].position);
    // Rules out a ghost that sits on the first pose and matches only because the recording idles
    // there.
    EXPECT_GT(glm::distance(g.transform().position(), best.steps.front().position), 0.5f);
}

TEST_F(GhostTest, TheSettingsSwitchHidesIt) {
    // Written before the reload: the test covers the switch at scene load, not on a ghost already
    // driving.
    keys::Write(keys::kGhostOn, 0);
    Restart();
    EXPECT_EQ(Ghost(), nullptr);
    keys::Write(keys::kGhostOn, 1);
    Restart();
    EXPECT_NE(Ghost(), nullptr);
}

}  // namespace
}  // namespace tytest
