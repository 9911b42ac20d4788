// Barrier arm: swing, rests at the ends, and the 3-second yield after a hit.
#include <glm/gtc/quaternion.hpp>

#include "LevelObjectsFixture.h"
#include "level_objects/CheckPostRotaion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace tytest {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class BarrierTest : public LevelObjectsTest {
protected:
    // The arm hangs along the pivot's local -y, 4 m long, so at 90 degrees it lies along -z.
    CheckPostRotaion& MakeArm(float stayTime = 2.0f) {
        ty::GameObject& pivot = scene().CreateObject("Arm");
        pivot.transform().SetPosition({0.0f, 1.0f, 0.0f});
        pivot.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // as a level builds it
        auto& c = pivot.AddComponent<ty::BoxCollider>();
        c.SetSize({0.3f, 4.0f, 0.3f});
        c.SetCenter({0.0f, -2.0f, 0.0f});
        auto& arm = pivot.AddComponent<CheckPostRotaion>();
        arm.StayTime = stayTime;
        arm_ = &pivot;
        return arm;
    }
    // Where the arm's tip points, from the pivot's rotation.
    glm::vec3 Direction() const {
        return arm_->transform().rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    }
    ty::Collider& ArmCollider() { return *arm_->GetComponent<ty::Collider>(); }
    // A box dropped onto the arm at 2 m from the pivot.
    void DropBox() {
        ty::GameObject& box = scene().CreateObject("Crate");
        box.transform().SetPosition({0.0f, 2.2f, -2.0f});
        box.AddComponent<ty::BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
        box.AddComponent<ty::Rigidbody>().SetMass(50.0f);
    }
    ty::GameObject* arm_ = nullptr;
};

TEST_F(BarrierTest, LoadedAfterTwoSecondsItRisesAtOnceAtElevenDegreesASecond) {
    Run(2.5f);
    auto& arm = MakeArm();
    Step();  // Start and the first Update: rotation set to 90, then advanced one step
    EXPECT_NEAR(arm.angle(), 90.0f + 11.0f * kDt, 1e-3f);
    EXPECT_NEAR(glm::dot(Direction(), glm::vec3(0, 0, -1)), 1.0f, 1e-4f);
    Run(1.0f);
    EXPECT_NEAR(arm.angle(), 90.0f + 11.0f * 61 * kDt, 1e-2f);
    EXPECT_TRUE(arm.rising());
}

TEST_F(BarrierTest, LoadedBeforeTwoSecondsItRestsUntilTheClockPassesTwo) {
    auto& arm = MakeArm();
    Run(1.5f);
    EXPECT_FLOAT_EQ(arm.angle(), 90.0f);
    Run(1.0f);
    EXPECT_GT(arm.angle(), 90.0f);
}

TEST_F(BarrierTest, SwingsToTheTopRestsStayTimeThenFallsAndRestsAtTheBottom) {
    Run(2.5f);
    auto& arm = MakeArm(2.0f);
    // 90 degrees at 11 per second: just over 8.2 s to the top.
    Run(8.3f);
    EXPECT_FALSE(arm.rising());
    const float top = arm.angle();
    EXPECT_GE(top, 180.0f);
    EXPECT_LT(top, 180.0f + 11.0f * kDt * 1.01f);
    EXPECT_NEAR(glm::dot(Direction(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);  // pointing up
    Run(1.9f);
    EXPECT_FLOAT_EQ(arm.angle(), top);  // resting
    Run(0.3f);
    EXPECT_LT(arm.angle(), top);
    Run(8.2f);
    EXPECT_TRUE(arm.rising());
    const float bottom = arm.angle();
    EXPECT_LE(bottom, 90.0f);
    Run(1.5f);
    EXPECT_FLOAT_EQ(arm.angle(), bottom);
    Run(0.6f);
    EXPECT_GT(arm.angle(), bottom);
}

TEST_F(BarrierTest, AHitTurnsTheColliderOffForThreeSecondsAndTheArmResumesWhereItStopped) {
    Run(2.5f);
    auto& arm = MakeArm();
    DropBox();
    for (int i = 0; i < 120 && !arm.frozen(); ++i) Step();
    ASSERT_TRUE(arm.frozen()) << "the crate never touched the arm";
    EXPECT_FALSE(ArmCollider().enabled());
    const float frozenAt = arm.angle();
    Run(2.9f);
    EXPECT_FLOAT_EQ(arm.angle(), frozenAt);
    EXPECT_FALSE(ArmCollider().enabled());
    EXPECT_FALSE(Logged("collision exit"));
    Run(1.0f);
    EXPECT_TRUE(Logged("collision exit"));
    EXPECT_TRUE(ArmCollider().enabled());
    EXPECT_FALSE(arm.frozen());
    EXPECT_GT(arm.angle(), frozenAt);
    EXPECT_LT(arm.angle(), frozenAt + 11.0f * 1.2f);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(BarrierTest, AHitDuringTheRestStillFreezesTheArmAndTurnsItsColliderOff) {
    // Created at once: the arm rests until the clock passes 2 s, and is hit meanwhile.
    auto& arm = MakeArm();
    DropBox();
    Run(1.0f);
    ASSERT_TRUE(arm.frozen());
    EXPECT_FALSE(ArmCollider().enabled());
    EXPECT_FLOAT_EQ(arm.angle(), 90.0f);
    Run(2.3f);  // past the rest, still frozen
    EXPECT_FLOAT_EQ(arm.angle(), 90.0f);
    Run(0.5f);
    EXPECT_TRUE(Logged("collision exit"));
    EXPECT_TRUE(ArmCollider().enabled());
    Run(0.5f);
    EXPECT_GT(arm.angle(), 90.0f);
}

}  // namespace
}  // namespace tytest
