// Control schemes, the steering wheel and the keyboard.
#include "platform/ui/HoldButton.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/SteeringWheel.h"
#include "support/PhysicsScene.h"

namespace tytest {
namespace {

class Controls : public PhysicsScene {
protected:
    // The wheel's centre and radius are set by hand, so the tests can aim at it in plain numbers:
    // it covers x 50 to 350 around (200, 200), and a finger at (300, 200) lands inside it.
    void SetUp() override {
        PhysicsScene::SetUp();
        ty::GameObject& hud = scene().CreateObject("Hud");
        controls = &hud.AddComponent<ty::MobileControls>();
        controls->steerLeftButton = &hud.CreateChild("Left").AddComponent<ty::HoldButton>();
        controls->steerRightButton = &hud.CreateChild("Right").AddComponent<ty::HoldButton>();
        controls->buttonsRoot = &hud.CreateChild("Buttons");
        controls->wheelRoot = &hud.CreateChild("WheelGroup");
        controls->wheelCentre = {200, 200};
        controls->wheelRadius = 150;
        Step();
    }
    // The tests run a Step or Simulate after their pushes, before they check what an event did.
    void Push(ty::InputEvent e) { ty::Input::Push(e); }
    ty::MobileControls* controls = nullptr;
};

TEST_F(Controls, SchemeSelectionByNumberIgnoresOtherNumbers) {
    struct Case {
        int request;
        int expected;
    };
    // The order of the cases matters, because a refused number must leave the scheme set by the
    // case before it: 3 and -1 follow 0 and expect 0, while 7 follows 2 and expects 2.
    for (Case c : {Case{2, 2}, Case{1, 1}, Case{0, 0}, Case{3, 0}, Case{-1, 0}, Case{2, 2},
                   Case{7, 2}}) {
        SCOPED_TRACE(c.request);
        controls->SetControlScheme(c.request);
        EXPECT_EQ(controls->controlScheme(), c.expected);
        // Scheme 1 hides both groups, since the buttons show only in 0 and the wheel only in 2.
        EXPECT_EQ(controls->buttonsRoot->activeSelf(), c.expected == 0);
        EXPECT_EQ(controls->wheelRoot->activeSelf(), c.expected == 2);
    }
}

TEST_F(Controls, EachSchemeSteersFromItsOwnSource) {
    // The right button stays pressed and the tilt stays set through all three schemes, so a source
    // leaking into another scheme would change the expected 1, -0.5 or 0.
    controls->steerRightButton->SetPressed(true);
    Push({ty::InputEvent::Type::Accelerometer, 0, {}, "", {-0.25f, 0, -1}});
    Step();
    controls->SetControlScheme(0);
    EXPECT_FLOAT_EQ(controls->SchemeSteer(), 1.0f);
    controls->SetControlScheme(1);  // tilt: half of the full-scale tilt to the left
    EXPECT_FLOAT_EQ(controls->SchemeSteer(), -0.5f);
    controls->SetControlScheme(2);  // wheel at rest
    EXPECT_FLOAT_EQ(controls->SchemeSteer(), 0.0f);
    // A finger goes down on the wheel's right edge and sweeps a quarter turn clockwise.
    Push({ty::InputEvent::Type::PointerDown, 3, {300, 200}});
    Step();
    // This is the halfway point, 45 degrees below the right edge: 200 + 70.7 and 200 - 70.7. The
    // next move ends straight below the centre, so two steps of 45 degrees add up to 90, positive
    // for clockwise.
    Push({ty::InputEvent::Type::PointerMove, 3, {270.7f, 129.3f}});
    Step();
    Push({ty::InputEvent::Type::PointerMove, 3, {200, 100}});
    Step();
    EXPECT_NEAR(controls->wheel.angle(), 90.0f, 0.5f);
    EXPECT_NEAR(controls->SchemeSteer(), 90.0f / controls->wheel.maxAngle, 0.01f);
    Push({ty::InputEvent::Type::PointerUp, 3, {200, 100}});
    Step(60);
    EXPECT_FLOAT_EQ(controls->wheel.angle(), 0.0f);
}

TEST_F(Controls, AFullScreenAdKeepsNewFingersOffTheWheel) {
    controls->SetControlScheme(2);
    ty::Input::SetGameInputBlocked(true);
    // The same press and quarter turn as in the test above, which there brought the wheel to 90
    // degrees.
    Push({ty::InputEvent::Type::PointerDown, 4, {300, 200}});
    Step();
    Push({ty::InputEvent::Type::PointerMove, 4, {200, 100}});
    Step();
    EXPECT_FLOAT_EQ(controls->wheel.angle(), 0.0f);
    Push({ty::InputEvent::Type::PointerUp, 4, {200, 100}});
    // The block is set through a static call and not on the fixture, so it is lifted here before
    // another test runs.
    ty::Input::SetGameInputBlocked(false);
    Step();
}

TEST(SteeringWheel, FollowsTheSweptAngleWithinItsLimitAndReturnsToCentre) {
    ty::SteeringWheel w;
    w.maxAngle = 180;
    w.Press({100, 0}, {0, 0});
    // Counter-clockwise on screen (y up) turns it left, across the ±180° seam too.
    for (int deg = 10; deg <= 170; deg += 10)
        w.Drag({100 * std::cos(glm::radians(float(deg))), 100 * std::sin(glm::radians(float(deg)))});
    EXPECT_NEAR(w.angle(), -170.0f, 0.01f);
    // This point lies at about 191.3 degrees counter-clockwise, or -168.7 as a signed angle. Taken
    // the short way from 170 it adds 21.3, giving -191.3 and so the limit of -180; an unwrapped
    // difference would throw the wheel to the right instead.
    w.Drag({-100, -20});  // past the seam: clamped at the limit
    EXPECT_FLOAT_EQ(w.angle(), -180.0f);
    EXPECT_FLOAT_EQ(w.steer(), -1.0f);
    w.Tick(1.0f);  // held: stays
    EXPECT_FLOAT_EQ(w.angle(), -180.0f);
    w.Release();
    w.Tick(0.1f);
    EXPECT_NEAR(w.angle(), -180.0f + w.returnSpeed * 0.1f, 0.01f);
    w.Tick(1.0f);
    // The return stops exactly at the centre without running past it.
    EXPECT_FLOAT_EQ(w.angle(), 0.0f);
}

TEST_F(Controls, KeyboardDrivesWhateverTheScheme) {
    Ground();
    auto& truck = Truck();
    truck.readKeyboard = true;
    truck.mobileControls = controls;
    // The untouched wheel would steer 0, so the full steer below can only come from the Right key.
    controls->SetControlScheme(2);
    Simulate(1.0f);
    Push({ty::InputEvent::Type::KeyDown, 0, {}, "W"});
    Push({ty::InputEvent::Type::KeyDown, 0, {}, "Right"});
    Simulate(2.0f);
    EXPECT_FLOAT_EQ(truck.lastInput().throttle, 1.0f);
    EXPECT_FLOAT_EQ(truck.lastInput().steer, 1.0f);
    EXPECT_GT(truck.speedKmh(), 5.0f);
    Push({ty::InputEvent::Type::KeyUp, 0, {}, "W"});
    Push({ty::InputEvent::Type::KeyDown, 0, {}, "Space"});
    Step(2);
    EXPECT_FLOAT_EQ(truck.lastInput().throttle, 0.0f);
    EXPECT_FLOAT_EQ(truck.lastInput().brake, 1.0f);
}

}  // namespace
}  // namespace tytest
