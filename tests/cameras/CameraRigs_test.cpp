// The driving rig, the level-complete rig and the touch orbit: following the selected truck,
// damping, pitch limits, the circling yaw, and the drag maths with its UI and two-finger rules.
#include <gtest/gtest.h>

#include "cameras/CameraFollowScript.h"
#include "cameras/FollowPlayer.h"
#include "cameras/LevelCompleteCam.h"
#include "platform/core/Inspector.h"
#include "progress/PrefKeys.h"
#include "support/CompactLevelScene.h"

namespace tytest {
namespace {

class CameraRigsTest : public CompactLevelFixture {
protected:
    void SetUp() override {
        CompactLevelFixture::SetUp();
        extraContent = [this](ty::Scene& s, GameManager& g) {
            ty::GameObject& pivot = s.CreateObject("FollowPlayer");
            auto& follow = pivot.AddComponent<FollowPlayer>();
            for (auto& t : g.allTrucks) follow.allTrucks.push_back(&t->transform());
            follow.damping = damping;
            follow.low = -10;
            follow.high = 30;
            follow.offset = {5.0f, 0.0f, 7.0f};
            ty::GameObject& completePivot = s.CreateObject("LevelCompleteCam");
            auto& complete = completePivot.AddComponent<LevelCompleteCam>();
            complete.damping = damping;
            complete.offset = {10.0f, 0.0f, 0.0f};
            s.CreateObject("Orbit").AddComponent<CameraFollowScript>();
        };
    }

    void Finger(ty::InputEvent::Type type, glm::vec2 p, int id = 0) {
        ty::InputEvent e{type};
        e.id = id;
        e.position = p;
        ty::Input::Push(e);
        Step();
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        Finger(ty::InputEvent::Type::PointerDown, from);
        Finger(ty::InputEvent::Type::PointerMove, (from + to) * 0.5f);
        Finger(ty::InputEvent::Type::PointerMove, to);
        Finger(ty::InputEvent::Type::PointerUp, to);
    }
    float OrbitField(const char* name) {
        const ty::ClassInfo* info = ty::Inspector::Find("CameraFollowScript");
        return std::stof(info->FindField(name)->getText(CameraFollowScript::instance.Get()));
    }
    FollowPlayer& rig() { return *FollowPlayer::instance; }

    float damping = 3.0f;
};

TEST_F(CameraRigsTest, RigsStartTheSceneAtNormalSpeedOnTheSelectedTruck) {
    ty::PlayerPrefs::SetInt(keys::kSelectedTruck, 1);
    ty::Time::SetTimeScale(0.001f);
    StartLevel();
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 1.0f);
    ty::GameObject& truck = *gm().allTrucks[1];
    truck.transform().SetPosition({4.0f, 2.0f, -6.0f});
    Step();
    glm::vec3 p = rig().transform().position();
    EXPECT_NEAR(p.x, 4.0f, 1e-4f);
    EXPECT_NEAR(p.z, -6.0f, 1e-4f);
    EXPECT_NEAR(LevelCompleteCam::instance->transform().position().x, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig().offset.z, 0.0f) << "roll offset forced to 0";
}

TEST_F(CameraRigsTest, WithoutDampingTheRigNeverTurns) {
    damping = 0.0f;
    StartLevel();
    gm().allTrucks[0]->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine->Simulate(1.0f);
    EXPECT_NEAR(rig().transform().eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(CameraRigsTest, WithLargeDampingTheRigTakesTheTrucksHeadingPlusTheOffsetAtOnce) {
    damping = 10000.0f;
    StartLevel();
    gm().allTrucks[0]->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    rig().offset = {50.0f, 20.0f, 0.0f};  // pitch beyond the high limit of 30
    Step();
    EXPECT_FLOAT_EQ(rig().offset.x, 30.0f);
    glm::vec3 e = rig().transform().eulerAngles();
    EXPECT_NEAR(e.y, 110.0f, 0.05f);
    EXPECT_NEAR(e.x, 30.0f, 0.05f);
    EXPECT_NEAR(rig().playerRotation.y, 110.0f, 0.05f);
}

// A truck turning right leans out of the turn (it rolls): a camera high above the pivot swings
// with the heading only, round to the left behind it, never first out to the right.
TEST_F(CameraRigsTest, AHighCameraFollowsATurnWithoutSwingingTheWrongWay) {
    StartLevel();
    rig().offset = {0.0f, 0.0f, 0.0f};
    ty::GameObject& cam = rig().gameObject().CreateChild("High");
    cam.transform().SetLocalPosition({0.0f, 14.0f, -13.0f});
    ty::Transform& truck = gm().allTrucks[0]->transform();
    for (int i = 1; i <= 60; ++i) {
        truck.SetEulerAngles({0.0f, 0.5f * i, -6.0f});  // heading right, rolled outwards
        Step();
        const glm::vec3 e = rig().transform().eulerAngles();
        EXPECT_NEAR(e.z, 0.0f, 1e-3f) << "frame " << i;
        EXPECT_LE(cam.transform().position().x - truck.position().x, 1e-3f) << "frame " << i;
    }
}

TEST_F(CameraRigsTest, LevelCompleteRigCirclesAtItsYawSpeedOnGameTime) {
    StartLevel();
    auto& complete = *LevelCompleteCam::instance;
    EXPECT_FLOAT_EQ(complete.rotaitonSpeed, 0.2f);
    float before = complete.offset.y;
    SimulateGame(10.0f);
    EXPECT_NEAR(complete.offset.y - before, 2.0f, 0.05f) << "0.2 degrees a second: 1800 s a circle";
    ty::Time::SetTimeScale(0.001f);
    before = complete.offset.y;
    engine->Simulate(10.0f);
    EXPECT_NEAR(complete.offset.y - before, 0.002f, 0.001f);
}

TEST_F(CameraRigsTest, DragAcrossTheWidthAddsHalfATurnOfYaw) {
    StartLevel();
    Drag({0.0f, 600.0f}, {1280.0f, 600.0f});
    EXPECT_NEAR(rig().offset.y, 180.0f, 1e-3f);
    Drag({640.0f, 600.0f}, {320.0f, 600.0f});
    EXPECT_NEAR(rig().offset.y, 135.0f, 1e-3f) << "a drag continues from the last one";
}

TEST_F(CameraRigsTest, UpwardDragLowersThePitchBeyondTheRigsLimit) {
    StartLevel();
    Drag({800.0f, 0.0f}, {800.0f, 720.0f});
    EXPECT_NEAR(OrbitField("yAngle"), -90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig().offset.x, -10.0f) << "clamped to low in the rig";
    Drag({800.0f, 720.0f}, {800.0f, 360.0f});
    EXPECT_NEAR(OrbitField("yAngle"), -45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig().offset.x, -10.0f) << "the excess has to be undone first";
}

TEST_F(CameraRigsTest, TwoFingersOrAFingerOnAHudControlDoNotTurnTheView) {
    StartLevel();
    Finger(ty::InputEvent::Type::PointerDown, {100.0f, 600.0f}, 0);
    Finger(ty::InputEvent::Type::PointerDown, {900.0f, 600.0f}, 1);
    Finger(ty::InputEvent::Type::PointerMove, {600.0f, 600.0f}, 0);
    Finger(ty::InputEvent::Type::PointerUp, {600.0f, 600.0f}, 0);
    Finger(ty::InputEvent::Type::PointerUp, {900.0f, 600.0f}, 1);
    EXPECT_FLOAT_EQ(rig().offset.y, 0.0f);

    // The brake pedal sits at (140, 110) on screen.
    Drag({140.0f, 110.0f}, {150.0f, 120.0f});
    EXPECT_FLOAT_EQ(rig().offset.y, 0.0f);
    EXPECT_FLOAT_EQ(rig().offset.x, 5.0f);

    CameraFollowScript::instance->isInControl = true;
    Drag({0.0f, 600.0f}, {640.0f, 600.0f});
    EXPECT_FLOAT_EQ(rig().offset.y, 0.0f);
}

}  // namespace
}  // namespace tytest
