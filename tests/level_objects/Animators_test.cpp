// Decorative animators: water scroll, wheel spinner, image spinner, environment activator.
#include "LevelObjectsFixture.h"
#include "level_objects/EnvironmentActivator1.h"
#include "level_objects/WaterTextureOffset.h"
#include "level_objects/WheelRotation.h"
#include "level_objects/rotateImage.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"

namespace tytest {
namespace {

using AnimatorTest = LevelObjectsTest;

TEST_F(AnimatorTest, WaterScrollsWithTheGameClockAndOnlyAtThePausedRateWhilePaused) {
    ty::GameObject& go = scene().CreateObject("Water");
    auto& rend = go.AddComponent<ty::MeshRenderer>(ty::Meshes::Plane(), ty::Material());
    go.AddComponent<WaterTextureOffset>().scrollSpeed = 0.5f;
    Run(1.0f);
    // The offset comes from the whole game clock, not from the second just run, so an offset
    // summed up since creation would not match.
    EXPECT_NEAR(rend.material().GetTextureOffset("_MainTex").x, ty::Time::time() * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(rend.material().GetTextureOffset("_MainTex").y, 0.0f);
    const float before = rend.material().GetTextureOffset("_MainTex").x;
    ty::Time::SetTimeScale(0.001f);
    Run(10.0f);
    const float advanced = rend.material().GetTextureOffset("_MainTex").x - before;
    // Ten seconds at a scale of 0.001 are 0.01 s of game time, which at speed 0.5 gives an offset
    // of 0.005.
    EXPECT_NEAR(advanced, 10.0f * 0.001f * 0.5f, 1e-4f);
    ty::Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, AWheelSwitchedOffStopsAtItsAngleAndResumesFromThere) {
    ty::GameObject& go = scene().CreateObject("Wheel");
    auto& w = go.AddComponent<WheelRotation>();
    w.rotationSpeed = 90.0f;
    w.IsRotateWheel = false;  // set true again at the first frame
    Run(1.0f);
    // The angle starts at 90, and one second at 90 degrees a second brings it to 180.
    EXPECT_NEAR(w.angle(), 90.0f + 90.0f, 0.01f);
    // The rotation shown is the angle before this frame's advance.
    const glm::quat shown = go.transform().localRotation();
    w.IsRotateWheel = false;
    Run(1.0f);
    EXPECT_NEAR(w.angle(), 180.0f, 0.01f);
    // Exact equality needs the stopped wheel to leave its transform alone. Writing the current
    // angle again would turn it by the one frame it lags, 90 / 60 = 1.5 degrees.
    EXPECT_EQ(go.transform().localRotation(), shown);
    w.IsRotateWheel = true;
    Run(0.5f);
    // The second spent switched off is not caught up: half a second adds 45 to 180.
    EXPECT_NEAR(w.angle(), 180.0f + 45.0f, 0.01f);
}

TEST_F(AnimatorTest, TheWheelReplacesTheWholeLocalRotation) {
    ty::GameObject& go = scene().CreateObject("Wheel");
    go.transform().SetLocalEulerAngles({0.0f, 45.0f, 30.0f});
    // Speed 0 holds the angle at its starting 90, so what remains of the yaw and roll set above
    // would show in the comparison.
    go.AddComponent<WheelRotation>().rotationSpeed = 0.0f;
    Step();
    const glm::quat expected = ty::QuatFromEuler({90.0f, 0.0f, 0.0f});
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(go.transform().localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, TheImageSpinsAboutZKeepingItsOtherAngles) {
    ty::GameObject& go = scene().CreateObject("Sign");
    auto& r = go.AddComponent<rotateImage>();
    r.rotSpeed = 30.0f;
    r.rotaionAngle = {10.0f, 20.0f, 0.0f};
    Run(2.0f);
    EXPECT_NEAR(r.rotaionAngle.z, 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(r.rotaionAngle.x, 10.0f);
    // The angle has reached 60, but the rotation shown is one frame behind: 30 / 60 = 0.5 degrees.
    const glm::quat expected = ty::QuatFromEuler({10.0f, 20.0f, 60.0f - 0.5f});
    EXPECT_NEAR(std::abs(glm::dot(go.transform().localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, TheActivatorSwitchesItsEnvironmentOnWhenCreated) {
    ty::GameObject& env = scene().CreateObject("Trees");
    env.SetActive(false);
    ty::GameObject& holder = scene().CreateObject("Activator");
    // The holder is inactive before the component is added, which leaves time to assign the
    // environment before activation uses it.
    holder.SetActive(false);
    holder.AddComponent<EnvironmentActivator1>().environment = &env;
    EXPECT_FALSE(env.activeSelf());
    holder.SetActive(true);
    EXPECT_TRUE(env.activeSelf());
}

}  // namespace
}  // namespace tytest
