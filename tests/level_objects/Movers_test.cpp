// Sine mover and forklift path.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "LevelObjectsFixture.h"
#include "level_objects/ForkLifter.h"
#include "level_objects/LeftRightMove.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace tytest {
namespace {

class MoverTest : public LevelObjectsTest {
protected:
    LeftRightMove& MakeMover(glm::vec3 at, bool withBody, float yaw = 0.0f) {
        ty::GameObject& go = scene().CreateObject("Log");
        go.transform().SetPosition(at);
        go.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        go.AddComponent<ty::BoxCollider>().SetSize({1.0f, 1.0f, 3.0f});
        // Kinematic, so gravity does not pull the log down and the mover alone decides its
        // position.
        if (withBody) go.AddComponent<ty::Rigidbody>().SetKinematic(true);
        ty::GameObject& marker = scene().CreateObject("startPos");
        marker.transform().SetPosition({50.0f, 0.0f, 50.0f});  // moved onto the log at start
        auto& m = go.AddComponent<LeftRightMove>();
        m.startPos = &marker.transform();
        return m;
    }
};

TEST_F(MoverTest, AllSpeedsZeroStaysAtItsStartShiftedByItsRightTimesTheStep) {
    auto& m = MakeMover({2.0f, 1.0f, 3.0f}, true, 90.0f);
    Run(2.0f);
    const glm::vec3 right = m.transform().right();  // world -z for a quarter turn
    // The shift is a constant 1/60 along the log's right, not a drift. A quarter turn makes that z
    // = 3 - 0.017, and it is still so after two seconds of steps.
    const glm::vec3 expected = glm::vec3(2.0f, 1.0f, 3.0f) + right * (1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(m.transform().position(), expected), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(m.startPos->position(), glm::vec3(2.0f, 1.0f, 3.0f)), 0.0f, 1e-5f);
}

TEST_F(MoverTest, FollowsTheSineOfTheGameClockAboutItsStart) {
    auto& m = MakeMover({0.0f, 1.0f, 0.0f}, true);
    m.delta = 2.0f;
    m.Xspeed = 1.5f;
    Run(3.0f);
    // The pose after the last step is the target of that step's clock.
    const float t = ty::Time::fixedTime();
    // delta is the amplitude and Xspeed the angular speed. The top speed is 2 * 1.5 = 3 a second,
    // or 0.05 a step, so the tolerance below allows for being one step off.
    const float expectedX = 2.0f * std::sin(t * 1.5f) + 1.0f / 60.0f;
    EXPECT_NEAR(m.transform().position().x, expectedX, 0.06f);
    EXPECT_NEAR(m.transform().position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(m.transform().position().z, 0.0f, 1e-3f);
    // MakeMover does not assign this, so the mover must have found the body itself.
    EXPECT_TRUE(m.WoodRigidBody);
}

TEST_F(MoverTest, WithoutAPhysicsBodyItNeverMoves) {
    auto& m = MakeMover({4.0f, 1.0f, 0.0f}, false);
    m.Xspeed = 2.0f;
    m.Zspeed = 3.0f;
    Run(2.0f);
    // Without a body the speeds have no effect, and this counts as a normal case: no error is
    // logged.
    EXPECT_FALSE(m.WoodRigidBody);
    EXPECT_EQ(m.transform().position(), glm::vec3(4.0f, 1.0f, 0.0f));
    EXPECT_EQ(Errors(), 0u);
}

class ForkliftTest : public LevelObjectsTest {
protected:
    // Lays out three targets for a forklift starting at the origin. Their yaws alternate 0, 90, 0,
    // so the heading tells which target's rotation has been taken.
    ForkLifter& MakeForklift(float forkSpeed) {
        const glm::vec3 points[] = {{0, 0, 10}, {10, 0, 10}, {10, 0, 20}};
        const float yaws[] = {0.0f, 90.0f, 0.0f};
        ty::GameObject& go = scene().CreateObject("Forklift");
        auto& f = go.AddComponent<ForkLifter>();
        f.forkSpeed = forkSpeed;
        // Pointers to the three separate fields let one loop fill them.
        ty::Ref<ty::Transform>* targets[] = {&f.targetPoint1, &f.targetPoint2, &f.targetPoint3};
        for (int i = 0; i < 3; ++i) {
            ty::GameObject& t = scene().CreateObject("targetPoint" + std::to_string(i + 1));
            t.transform().SetPosition(points[i]);
            t.transform().SetEulerAngles({0.0f, yaws[i], 0.0f});
            *targets[i] = &t.transform();
        }
        return f;
    }
};

TEST_F(ForkliftTest, ForkSpeedZeroJumpsThroughTheThreePoints) {
    auto& f = MakeForklift(0.0f);
    // With legs of no length, six frames are enough to pass all three targets; leg 4 means the
    // path is finished.
    Step(6);
    EXPECT_EQ(f.leg(), 4);
    EXPECT_NEAR(glm::distance(f.transform().position(), glm::vec3(10, 0, 20)), 0.0f, 1e-4f);
    EXPECT_NEAR(f.transform().eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(ForkliftTest, EachLegLastsForkSpeedFramesAndTakesItsTargetsRotation) {
    // forkSpeed 60 at 60 frames a second: one second a leg.
    auto& f = MakeForklift(60.0f);
    // Half of the first leg: z has gone from 0 to 5. A frame covers 10 / 60 = 0.17, so the
    // tolerance allows about three frames of lag.
    Run(0.5f);
    EXPECT_EQ(f.leg(), 1);
    EXPECT_NEAR(f.transform().position().z, 5.0f, 0.6f);
    // 1.5 s in, the middle of leg 2. The yaw is already the target's 90 here, so the turn does not
    // wait for arrival.
    Run(1.0f);
    EXPECT_EQ(f.leg(), 2);
    EXPECT_NEAR(f.transform().eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_NEAR(f.transform().position().x, 5.0f, 0.6f);
    Run(1.0f);
    EXPECT_EQ(f.leg(), 3);
    EXPECT_NEAR(f.transform().eulerAngles().y, 0.0f, 1e-2f);
    // 3.5 s in total, past the three one-second legs.
    Run(1.0f);
    EXPECT_EQ(f.leg(), 4);
    EXPECT_NEAR(glm::distance(f.transform().position(), glm::vec3(10, 0, 20)), 0.0f, 1e-4f);
    Run(1.0f);  // parked for good
    EXPECT_NEAR(glm::distance(f.transform().position(), glm::vec3(10, 0, 20)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace tytest
