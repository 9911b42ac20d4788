// A fail zone's knock: plays from its first keyframe whenever it is enabled, moves the object
// through the keyframes on game time and settles back at its rest pose.
#include <gtest/gtest.h>

#include "level_objects/FailZoneAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace tytest {
namespace {

// Places one cone at (3, 0, 4), turned 90 degrees about y, with a short knock that is loaded but
// disabled. Each test decides when to enable it, and so when playback starts.
class FailZoneAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<ty::Engine>();
        ty::SceneManager::SetBuildScene(0, "zone", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        engine->Frame(1.0f / 60.0f);
        ty::GameObject& cone = ty::SceneManager::GetActiveScene().CreateObject("Cone");
        cone.transform().SetPosition({3.0f, 0.0f, 4.0f});
        cone.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        animation = &cone.AddComponent<FailZoneAnimation>();
        // Disabled before a frame can run, so that playback begins with the test's own
        // SetEnabled(true) and uses the keyframes set below.
        animation->SetEnabled(false);
        // Each entry is a time, a position offset and Euler angles: up 1 and tilted 40 degrees at
        // 0.5 s, back to rest at 1 s.
        animation->keyframes = {{0.0f, {0, 0, 0}, {0, 0, 0}}, {0.5f, {0, 1, 0}, {40, 0, 0}}, {1.0f, {0, 0, 0}, {0, 0, 0}}};
    }
    void Run(float seconds) { engine->Simulate(seconds); }
    ty::Transform& cone() { return animation->transform(); }

    std::unique_ptr<ty::Engine> engine;
    FailZoneAnimation* animation = nullptr;
};

TEST_F(FailZoneAnimationTest, SampleInterpolatesAndClampsToTheKeyframes) {
    // 0.25 s is halfway to the peak, giving 0.5 of the rise; 0.75 s is halfway back, giving 20 of
    // the 40 degrees. Times outside 0 to 1 take the end keyframes.
    EXPECT_FLOAT_EQ(animation->Sample(0.25f).position.y, 0.5f);
    EXPECT_FLOAT_EQ(animation->Sample(0.75f).euler.x, 20.0f);
    EXPECT_FLOAT_EQ(animation->Sample(-1.0f).position.y, 0.0f);
    EXPECT_FLOAT_EQ(animation->Sample(9.0f).euler.x, 0.0f);
    EXPECT_FLOAT_EQ(animation->duration(), 1.0f);
    EXPECT_GT(FailZoneAnimation::DefaultKnock().size(), 2u);
}

TEST_F(FailZoneAnimationTest, StaysStillUntilEnabledThenPlaysOnceAndSettles) {
    Run(1.0f);
    EXPECT_NEAR(cone().position().y, 0.0f, 1e-5f) << "a disabled animation does not move the zone";
    animation->SetEnabled(true);
    Run(0.5f);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_NEAR(cone().position().y, 1.0f, 0.05f);
    // The keyframe's x is 0, yet the cone stays at 3: keyframes are added to the rest pose.
    EXPECT_NEAR(cone().position().x, 3.0f, 1e-4f);
    Run(0.6f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(cone().position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(cone().eulerAngles().y, 90.0f, 1e-3f) << "back at its rest rotation";
}

TEST_F(FailZoneAnimationTest, HoldLastPoseKeepsTheFinalKeyframe) {
    animation->keyframes.back().euler = {80.0f, 0.0f, 0.0f};
    animation->holdLastPose = true;
    animation->SetEnabled(true);
    Run(1.2f);
    EXPECT_FALSE(animation->isPlaying());
    glm::vec3 up = cone().up();
    // A tilt of 80 degrees leaves an up component of cos 80, about 0.17.
    EXPECT_LT(up.y, 0.3f) << "the cone lies knocked over";
}

TEST_F(FailZoneAnimationTest, RunsOnGameTime) {
    ty::Time::SetTimeScale(0.001f);
    animation->SetEnabled(true);
    // Two seconds at this scale are 0.002 s of game time, far from the 1 s duration.
    Run(2.0f);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_LT(animation->elapsed(), 0.01f);
}

}  // namespace
}  // namespace tytest
