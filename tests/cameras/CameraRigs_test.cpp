// The driving rig, the level-complete rig and the touch orbit: following the selected truck,
// damping, pitch limits, the circling yaw, and the drag maths with its UI and two-finger rules.
#include <gtest/gtest.h>

#include "cameras/CameraFollowScript.h"
#include "cameras/FollowPlayer.h"
#include "cameras/LevelCompleteCam.h"
#include "platform/core/Inspector.h"
#include "progress/PrefKeys.h"
#include "support/LevelFixture.h"

namespace tytest {
namespace {

class CameraRigsTest : public LevelFixture {
protected:
    // The hook reads damping when it runs, not here, so a test sets damping before StartLevel; a
    // later change would not reach the rigs. The starting pitch of 5 lets a test see that the view
    // was left alone, and the roll of 7 lets one see that the rig clears it.
    void SetUp() override {
        LevelFixture::SetUp();
        // Level 1: no tutorial overlay over the view.
        ty::PlayerPrefs::SetInt(keys::kCurrentLevel, 1);
        // The scene's own rigs, with the damping a case asks for and a pitch, yaw and roll offset
        // of the orbit to start from.
        extraContent = [this](ty::Scene& s, GameManager&) {
            // Only root objects are searched, so a rig placed under a parent would keep its own
            // damping and leave low and high at 0.
            for (ty::GameObject* root : s.GetRootGameObjects()) {
                if (auto* follow = root->GetComponent<FollowPlayer>()) {
                    follow->damping = damping;
                    follow->offset = {5.0f, 0.0f, 7.0f};
                    low = follow->low;
                    high = follow->high;
                }
                if (auto* complete = root->GetComponent<LevelCompleteCam>()) complete->damping = damping;
            }
        };
    }

    // Each event gets a frame of its own, so a press, a move and a release are never handled
    // together in one step.
    void Finger(ty::InputEvent::Type type, glm::vec2 p, int id = 0) {
        ty::InputEvent e{type};
        e.id = id;
        e.position = p;
        ty::Input::Push(e);
        Step();
    }
    // The drag goes in two equal moves, and the release at the end point adds no further distance.
    // From x 0 to 1280 the finger moves 640 twice.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Finger(ty::InputEvent::Type::PointerDown, from);
        Finger(ty::InputEvent::Type::PointerMove, (from + to) * 0.5f);
        Finger(ty::InputEvent::Type::PointerMove, to);
        Finger(ty::InputEvent::Type::PointerUp, to);
    }
    // Reads a field by its registered name as text and turns it into a number. The name must exist
    // and the level must be running, as neither pointer is checked.
    float OrbitField(const char* name) {
        const ty::ClassInfo* info = ty::Inspector::Find("CameraFollowScript");
        return std::stof(info->FindField(name)->getText(CameraFollowScript::instance.Get()));
    }
    FollowPlayer& rig() { return *FollowPlayer::instance; }

    float damping = 3.0f;
    int low = 0, high = 0;  // the rig's pitch limits, as built
};

TEST_F(CameraRigsTest, RigsStartTheSceneAtNormalSpeedOnTheSelectedTruck) {
    ty::PlayerPrefs::SetInt(keys::kSelectedTruck, 1);
    // The slow time scale is set before the level starts, so the 1.0 expected below can only come
    // from the start of the scene.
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
    // A whole second passes with the truck at 90 degrees, and with damping 0 the rig still takes
    // no part of that turn.
    engine().Simulate(1.0f);
    EXPECT_NEAR(rig().transform().eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(CameraRigsTest, WithLargeDampingTheRigTakesTheTrucksHeadingPlusTheOffsetAtOnce) {
    damping = 10000.0f;
    StartLevel();
    gm().allTrucks[0]->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // Checks the premise of the case: 50 has to lie above the rig's limit, or the clamp would not
    // be exercised. The hook fills high during StartLevel, so it cannot be read earlier.
    ASSERT_LT(high, 50);
    rig().offset = {50.0f, 20.0f, 0.0f};  // pitch beyond the high limit
    Step();
    // The clamp is written back to the offset itself, not just applied to the rotation.
    EXPECT_FLOAT_EQ(rig().offset.x, static_cast<float>(high));
    glm::vec3 e = rig().transform().eulerAngles();
    // The truck's 90 degrees plus the yaw offset of 20.
    EXPECT_NEAR(e.y, 110.0f, 0.05f);
    EXPECT_NEAR(e.x, static_cast<float>(high), 0.05f);
    EXPECT_NEAR(rig().playerRotation.y, 110.0f, 0.05f);
}

// A truck turning right leans out of the turn (it rolls): a camera high above the pivot swings
// with the heading only, round to the left behind it, never first out to the right.
TEST_F(CameraRigsTest, AHighCameraFollowsATurnWithoutSwingingTheWrongWay) {
    StartLevel();
    rig().offset = {0.0f, 0.0f, 0.0f};
    ty::Transform* highCam = rig().transform().Find("HighCamera");
    ASSERT_TRUE(highCam);
    ty::GameObject& cam = highCam->gameObject();
    ty::Transform& truck = gm().allTrucks[0]->transform();
    for (int i = 1; i <= 60; ++i) {
        // The heading grows by half a degree a frame, to 30 degrees at frame 60, while the roll
        // stays at -6. If the rig took over that roll, a camera high above the pivot would be
        // carried sideways.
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
    // Simulate counts real seconds: 10 of them at scale 0.001 are 0.01 s of game time, and 0.2
    // degrees a second gives 0.002.
    engine().Simulate(10.0f);
    EXPECT_NEAR(complete.offset.y - before, 0.002f, 0.001f);
}

TEST_F(CameraRigsTest, DragAcrossTheWidthAddsHalfATurnOfYaw) {
    StartLevel();
    Drag({0.0f, 600.0f}, {1280.0f, 600.0f});
    EXPECT_NEAR(rig().offset.y, 180.0f, 1e-3f);
    // A quarter of the 1280 width to the left is 45 degrees back, from 180 to 135.
    Drag({640.0f, 600.0f}, {320.0f, 600.0f});
    EXPECT_NEAR(rig().offset.y, 135.0f, 1e-3f) << "a drag continues from the last one";
}

TEST_F(CameraRigsTest, UpwardDragLowersThePitchBeyondTheRigsLimit) {
    StartLevel();
    Drag({800.0f, 0.0f}, {800.0f, 720.0f});
    // The full height of 720 is worth 90 degrees. The orbit's own angle is not clamped and starts
    // from 0, not from the rig's pitch of 5.
    EXPECT_NEAR(OrbitField("yAngle"), -90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig().offset.x, static_cast<float>(low)) << "clamped to low in the rig";
    Drag({800.0f, 720.0f}, {800.0f, 360.0f});
    EXPECT_NEAR(OrbitField("yAngle"), -45.0f, 1e-3f);
    // Half the height brings the angle back by 45, to -45, which is still beyond low, so the rig
    // does not move yet.
    EXPECT_FLOAT_EQ(rig().offset.x, static_cast<float>(low)) << "the excess has to be undone first";
}

TEST_F(CameraRigsTest, TwoFingersOrAFingerOnAHudControlDoNotTurnTheView) {
    StartLevel();
    Finger(ty::InputEvent::Type::PointerDown, {100.0f, 600.0f}, 0);
    Finger(ty::InputEvent::Type::PointerDown, {900.0f, 600.0f}, 1);
    // On its own this move of 500 pixels would turn the view by about 70 degrees; the second
    // finger held down cancels it.
    Finger(ty::InputEvent::Type::PointerMove, {600.0f, 600.0f}, 0);
    Finger(ty::InputEvent::Type::PointerUp, {600.0f, 600.0f}, 0);
    Finger(ty::InputEvent::Type::PointerUp, {900.0f, 600.0f}, 1);
    EXPECT_FLOAT_EQ(rig().offset.y, 0.0f);

    const glm::vec2 brake = ty::UiModule::ScreenCenterOf(*gm().BrakeButton);
    Drag(brake, brake + glm::vec2(10.0f, 10.0f));
    EXPECT_FLOAT_EQ(rig().offset.y, 0.0f);
    // The pitch keeps the 5 it got from the fixture, so the drag from the brake did not even reach
    // the clamp.
    EXPECT_FLOAT_EQ(rig().offset.x, 5.0f);

    // While this flag is set a drag is ignored, though this one would otherwise add 90 degrees.
    CameraFollowScript::instance->isInControl = true;
    Drag({0.0f, 600.0f}, {640.0f, 600.0f});
    EXPECT_FLOAT_EQ(rig().offset.y, 0.0f);
}

}  // namespace
}  // namespace tytest
