// The best attempt drives along as a ghost in the next attempts of its level: a see-through truck
// on the recorded poses, with nothing that collides or sounds; the settings switch hides it.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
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

// Each test starts with level 0 already won once at full throttle, so the first Restart() in a
// test opens the second attempt. The session is reached through static calls and is reset before
// the base set-up and after the base tear-down, so that no recorded attempt carries over between
// tests.
class GhostTest : public LevelFixture {
protected:
    void SetUp() override {
        replay::Session::Reset();
        LevelFixture::SetUp();
        store().SetInt("currentlevel", 0);
        StartLevel();
        gm().TurnEngineOnandOff();
        replay::DrivenController(gm())->codeInput.throttle = 1.0f;
        // At most 1200 steps, 20 s at 60 steps a second. A timeout fails the assertion below, and
        // gtest then skips the test body.
        for (int i = 0; i < 60 * 20 && !GameManager::IsLevelComplete; ++i) Step();
        ASSERT_TRUE(GameManager::IsLevelComplete);
    }
    void TearDown() override {
        LevelFixture::TearDown();
        replay::Session::Reset();
    }
    replay::GhostTruck* Ghost() { return ty::FindObjectOfType<replay::GhostTruck>(); }
    void Restart() {
        // Replaces the scene, so a ghost pointer taken earlier must be looked up again afterwards.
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
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(meshes.empty());
    for (auto* m : meshes) {
        EXPECT_TRUE(m->material().transparent);
        EXPECT_LT(m->material().color.a, 0.5f);
    }
    // It follows the recorded poses step by step while the truck stands still.
    const replay::Attempt best = *replay::Session::LoadBest(0);
    Step(90);
    // step() is one past the pose on show. If it were 0, the subtraction would wrap to a huge
    // size_t and the next assertion would stop the test before indexing.
    const size_t at = ghost->step() - 1;
    ASSERT_LT(at, best.steps.size());
    EXPECT_EQ(g.transform().position(), best.steps[at].position);
    EXPECT_GT(glm::distance(g.transform().position(), best.steps.front().position), 0.5f);
}

// Driving through the ghost (or it through the camera) never fills the screen with it.
TEST_F(GhostTest, ItFadesOutNearTheCamera) {
    Restart();
    replay::GhostTruck* ghost = Ghost();
    ASSERT_NE(ghost, nullptr);
    Step(2);
    const ty::Camera* cam = ty::Camera::main();
    ASSERT_NE(cam, nullptr);
    const auto meshes = ghost->gameObject().GetComponentsInChildren<ty::MeshRenderer>(true);
    std::vector<float> built;
    // The opacities to scale from, read with the ghost on its own poses. The 30 m case expects
    // these same values back, so the ghost must be beyond the fade range here.
    for (auto* m : meshes) built.push_back(m->material().color.a);
    struct Case {
        float metres;  // from the camera, along its view
        float share;   // of the built opacity
    };
    for (const Case c : {Case{1.0f, 0.0f}, Case{7.0f, 0.5f}, Case{30.0f, 1.0f}}) {
        // A copy of the last pose with only its position changed. As the single entry in steps it
        // keeps the ghost at the chosen distance while the fade is read.
        replay::StepRecord pose = ghost->steps.back();
        pose.position = cam->transform().position() + cam->transform().forward() * c.metres;
        ghost->steps = {pose};
        Step(2);
        for (size_t i = 0; i < meshes.size(); ++i) {
            EXPECT_NEAR(meshes[i]->material().color.a, built[i] * c.share, 0.02f) << c.metres << " m";
            // A fully faded mesh must be switched off, not drawn at zero opacity.
            EXPECT_EQ(meshes[i]->enabled(), c.share > 0.0f) << c.metres << " m";
        }
    }
}

TEST(GhostFade, FromGoneAtTheCameraToAsBuiltFurtherOut) {
    // The fade is flat outside the near and far limits, and 7 m gives one half between them.
    EXPECT_EQ(replay::GhostTruck::FadeFor(0.0f), 0.0f);
    EXPECT_EQ(replay::GhostTruck::FadeFor(replay::GhostTruck::kFadeNear), 0.0f);
    EXPECT_FLOAT_EQ(replay::GhostTruck::FadeFor(7.0f), 0.5f);
    EXPECT_EQ(replay::GhostTruck::FadeFor(replay::GhostTruck::kFadeFar), 1.0f);
    EXPECT_EQ(replay::GhostTruck::FadeFor(100.0f), 1.0f);
}

TEST_F(GhostTest, TheSettingsSwitchHidesIt) {
    keys::Write(keys::kGhostOn, 0);
    Restart();
    EXPECT_EQ(Ghost(), nullptr);
    // No new win is driven here, so the ghost's return also shows that the best attempt outlived
    // the hidden run.
    keys::Write(keys::kGhostOn, 1);
    Restart();
    EXPECT_NE(Ghost(), nullptr);
}

}  // namespace
}  // namespace tytest
