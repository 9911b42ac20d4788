// The truck controller on flat ground: accelerate, brake, reverse, steer, engine off, brake
// pedal override, restart, wheel visuals and wheels that ignore triggers.
#include <cmath>

#include "platform/ui/HoldButton.h"
#include "platform/vehicle/MobileControls.h"
#include "support/PhysicsScene.h"

namespace tytest {
namespace {

class Truck : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        Ground();
        // The base class's helper needs its qualified name, because inside this fixture plain
        // Truck means the fixture class itself.
        truck = &PhysicsScene::Truck();
        // Without this the first moments of a test would mix the drop onto the suspension with the
        // motion being measured.
        Simulate(1.5f);  // settle on the wheels
    }
    glm::vec3 Pos() const { return truck->transform().position(); }
    // With no rotation the truck faces +z, so distance driven shows in Pos().z and a turn to the
    // right gives a positive x here.
    glm::vec3 Heading() const { return truck->transform().forward(); }
    ty::TruckController* truck = nullptr;
};

TEST_F(Truck, StandsOnItsWheels) {
    ASSERT_TRUE(truck->hasVehicle());
    ASSERT_EQ(truck->wheelCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(truck->IsWheelOnGround(i)) << i;
    EXPECT_NEAR(Pos().y, 0.0f, 0.25f);
    EXPECT_NEAR(truck->speedKmh(), 0.0f, 0.1f);
    EXPECT_GT(truck->transform().up().y, 0.999f);
}

TEST_F(Truck, SixWheelsOnThreeAxles) {
    // The second truck stands 10 m to the side, clear of the fixture's own one at the origin, and
    // gets its own time to settle.
    auto& six = PhysicsScene::Truck({10, 0.05f, 0}, 3);
    Simulate(1.5f);
    ASSERT_EQ(six.wheelCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(six.IsWheelOnGround(i)) << i;
}

TEST_F(Truck, AcceleratesForwardAndTopsOutBelowTopSpeed) {
    // The code input stays as set until a test changes it, so one assignment holds the pedal
    // through the Simulate calls that follow.
    truck->codeInput.throttle = 1;
    Simulate(3.0f);
    float early = truck->speedKmh();
    EXPECT_GT(early, 15.0f);
    EXPECT_GT(Pos().z, 5.0f);
    EXPECT_NEAR(Pos().x, 0.0f, 0.2f);
    Simulate(17.0f);  // ~300 m: stays on the 800 m ground
    float top = truck->tuning().topSpeedKmh;
    // The engine force fades to zero at top speed, so the truck only closes in on it: 85% after 20
    // seconds is enough, and the upper bound leaves 1% of slack.
    EXPECT_GT(truck->speedKmh(), top * 0.85f);
    EXPECT_LT(truck->speedKmh(), top * 1.01f);
    EXPECT_FLOAT_EQ(truck->EngineForceAt(1.0f, top), 0.0f);
    EXPECT_GT(truck->EngineForceAt(1.0f, 0.0f), truck->EngineForceAt(1.0f, top * 0.5f));
}

TEST_F(Truck, BrakesToAStopAndStays) {
    truck->codeInput.throttle = 1;
    Simulate(5.0f);
    ASSERT_GT(truck->speedKmh(), 20.0f);
    truck->codeInput.brake = 1;  // wins over the throttle still held
    Simulate(4.0f);
    EXPECT_NEAR(truck->speedKmh(), 0.0f, 0.2f);
    // Zero speed alone could hide a slow creep, so the position is compared over two more seconds,
    // to within 2 cm.
    float z = Pos().z;
    Simulate(2.0f);
    EXPECT_NEAR(Pos().z, z, 0.02f);
}

// Released gas at parking speed: the running engine holds the truck back, so it creeps to a stop
// within metres (at 20 km/h it used to roll a hundred).
TEST_F(Truck, ReleasedGasCoastsToAStopWithinMetres) {
    truck->codeInput.throttle = 1;
    Simulate(2.0f);
    const float kmh = truck->speedKmh();
    ASSERT_GT(kmh, 15.0f);
    truck->codeInput.throttle = 0;
    const float z = Pos().z;
    Simulate(8.0f);
    EXPECT_NEAR(truck->speedKmh(), 0.0f, 0.5f);
    // At the least speed accepted above, 15 km/h or about 4.2 m/s, rolling freely for 8 seconds
    // would cover some 33 m and fail the upper bound. The lower bound catches a stop that is too
    // hard.
    EXPECT_LT(Pos().z - z, 30.0f) << "rolled on from " << kmh << " km/h";
    EXPECT_GT(Pos().z - z, 3.0f) << "stopped as if braked";
}

TEST_F(Truck, ReversesInReverseGear) {
    truck->SetGear(ty::Gear::Reverse);
    // The throttle is positive in reverse too; the gear sets the direction, and the speed reads
    // negative.
    truck->codeInput.throttle = 1;
    Simulate(8.0f);
    EXPECT_LT(truck->speedKmh(), -5.0f);
    EXPECT_GT(truck->speedKmh(), -truck->tuning().reverseTopSpeedKmh * 1.01f);
    EXPECT_LT(Pos().z, -5.0f);
}

TEST_F(Truck, SteersRightAndLeftWithANarrowerLimitAtSpeed) {
    struct Case {
        float steer;
        float sign;  // expected sign of the heading's x
    };
    float start = Pos().x;
    for (Case c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}}) {
        SCOPED_TRACE(c.steer);
        truck->SetEnabled(false);
        truck->SetEnabled(true);  // restart between cases
        truck->transform().SetPosition({start, 0.0f, 0});
        // The quaternion is given w first, so this is the identity: each case is put back facing
        // +z at the same spot.
        truck->transform().SetRotation(glm::quat(1, 0, 0, 0));
        Simulate(0.5f);
        truck->codeInput = {};
        truck->codeInput.throttle = 0.6f;
        truck->codeInput.steer = c.steer;
        Simulate(3.0f);
        // Multiplying by the sign lets one check serve both directions. A heading x of 0.3 is a
        // turn of about 17 degrees.
        EXPECT_GT(Heading().x * c.sign, 0.3f);
        EXPECT_GT(truck->steerDegrees() * c.sign, 0.0f);
    }
    // The steering limit at standstill must be more than double the one at top speed.
    EXPECT_GT(truck->SteerLimitDegrees(0.0f), 2.0f * truck->SteerLimitDegrees(truck->tuning().topSpeedKmh));
}

TEST_F(Truck, DoesNotDriveWithTheEngineOff) {
    truck->SetEngineRunning(false);
    truck->codeInput.throttle = 1;
    Simulate(3.0f);
    EXPECT_NEAR(truck->speedKmh(), 0.0f, 0.2f);
    EXPECT_NEAR(Pos().z, 0.0f, 0.05f);
    // Switched off while driving it coasts down instead of pulling.
    truck->SetEngineRunning(true);
    // The throttle is still 1 from above, so starting the engine is enough to drive off.
    Simulate(4.0f);
    float v = truck->speedKmh();
    truck->SetEngineRunning(false);
    Simulate(2.0f);
    EXPECT_LT(truck->speedKmh(), v);
}

TEST_F(Truck, BrakePedalPressedFromCodeHoldsItAgainstTheGas) {
    ty::GameObject& hud = scene().CreateObject("Hud");
    auto& controls = hud.AddComponent<ty::MobileControls>();
    controls.gasPedal = &hud.CreateChild("Gas").AddComponent<ty::HoldButton>();
    controls.brakePedal = &hud.CreateChild("Brake").AddComponent<ty::HoldButton>();
    truck->mobileControls = &controls;
    controls.SetBrakePressed(true);  // the level's brake override
    controls.SetGasPressed(true);
    Simulate(3.0f);
    EXPECT_TRUE(controls.IsBrakePressed());
    // The gas is held as well, so staying within 5 cm shows that the brake wins.
    EXPECT_NEAR(Pos().z, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(truck->lastInput().brake, 1.0f);
    controls.SetBrakePressed(false);
    // The gas button was not released, so letting go of the brake alone must set the truck moving.
    Simulate(2.0f);
    EXPECT_GT(Pos().z, 2.0f);
}

TEST_F(Truck, DisableThenEnableRestartsAtRestWhereItStands) {
    truck->codeInput.throttle = 1;
    truck->codeInput.steer = 0.5f;
    Simulate(4.0f);
    glm::vec3 p = Pos();
    truck->SetEnabled(false);
    truck->SetEnabled(true);
    // The input is cleared because a throttle still held would drive the restarted truck away from
    // p.
    truck->codeInput = {};
    Step();
    EXPECT_NEAR(truck->speedKmh(), 0.0f, 0.5f);
    EXPECT_LT(glm::length(Pos() - p), 0.3f);
    EXPECT_FLOAT_EQ(truck->lastInput().throttle, 0.0f);
    EXPECT_TRUE(truck->hasVehicle());
    // The restarted truck gets a second to settle before its wheels are checked.
    Simulate(1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(truck->IsWheelOnGround(i));
}

TEST_F(Truck, StaysParkedWhileDisabled) {
    truck->codeInput.throttle = 1;
    truck->SetEnabled(false);
    // The throttle was set before disabling, so any movement would mean that a disabled truck
    // still reads its input.
    Simulate(3.0f);
    EXPECT_NEAR(Pos().z, 0.0f, 0.05f);
    EXPECT_NEAR(Pos().y, 0.0f, 0.25f);  // still on its wheels
}

TEST_F(Truck, WheelObjectsSpinAndSteerWithTheWheels) {
    // Empty children are enough, as the test reads only the local position and rotation the
    // controller gives them. Indices 0 and 1 are the front wheels, 2 is the rear left.
    for (int i = 0; i < 4; ++i)
        truck->wheelObjects.push_back(&truck->gameObject().CreateChild("Wheel" + std::to_string(i)));
    truck->codeInput.throttle = 1;
    Step();
    glm::quat before = truck->wheelObjects[2]->transform().localRotation();
    glm::vec3 rearLeft = truck->wheelObjects[2]->transform().localPosition();
    EXPECT_NEAR(rearLeft.x, -truck->tuning().track / 2, 0.01f);
    EXPECT_LT(rearLeft.z, 0.0f);
    Simulate(0.3f);
    glm::quat after = truck->wheelObjects[2]->transform().localRotation();
    // The absolute value is needed because q and -q are the same rotation. A dot product below
    // 0.9999 means a turn of more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(before, after)), 0.9999f);  // it turned
    truck->codeInput.steer = 1;
    Simulate(1.0f);
    // Spinning leaves the wheel's own x axis, its axle, where it is; only steering swings it
    // towards z. So this tells yaw from roll: 0.1 is nearly 6 degrees at the front, and the rear
    // must stay at zero.
    glm::vec3 frontAxis = truck->wheelObjects[0]->transform().localRotation() * glm::vec3(1, 0, 0);
    EXPECT_GT(std::abs(frontAxis.z), 0.1f);  // front wheel yawed
    glm::vec3 rearAxis = truck->wheelObjects[2]->transform().localRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(rearAxis.z, 0.0f, 1e-3f);
}

TEST_F(Truck, WheelsRollOverATriggerPadAndTheTruckEntersIt) {
    StaticBox("FinishPad", {0, 1.5f, 12}, {6, 3, 6}, true).SetTag("FinishPoint");
    // Recording has to begin before the truck drives, or the entry into the pad could be missed.
    Record(truck->gameObject());
    truck->codeInput.throttle = 1.0f;
    float minY = 10;
    // Single frames are run so that the lowest height near the pad, between z 8 and 16, is caught
    // even if the truck dips only briefly.
    for (int i = 0; i < 360; ++i) {
        Step();
        if (Pos().z > 8 && Pos().z < 16) minY = std::min(minY, Pos().y);
    }
    EXPECT_GT(Pos().z, 16.0f);
    EXPECT_GT(minY, -0.25f);
    EXPECT_GE(Count("Truck:TriggerEnter:FinishPad"), 1);
    EXPECT_GE(Count("Truck:TriggerExit:FinishPad"), 1);
    EXPECT_GE(Count("Truck:TriggerStay:FinishPad"), 10);
}

}  // namespace
}  // namespace tytest
