#pragma once
// Drives a truck on Bullet's raycast vehicle. Needs a Rigidbody (with the chassis and cab
// colliders below it) on the same object; the tuning sets the body's mass and centre of mass.
//
// Each fixed step (while enabled): the input of every source is combined (mobile controls,
// keyboard, gamepad, code), then
//   - engine force = throttle × mass × acceleration × (1 − (speed / top speed)²) in the selected
//     gear's direction, none at or beyond top speed and none while the engine is off;
//   - the brake (pedal, keys, code) stops the wheels and wins over the throttle;
//   - steering moves towards steer × limit at the tuning's steering rate; the limit narrows
//     from maxSteerDegrees at rest to the top-speed limit.
// Disabling parks the truck (no drive, brakes on; the wheels keep holding it up). Enabling
// restarts it cleanly before the next step: controls zeroed, body at rest where it stands, a
// fresh vehicle with the current tuning.
//
// Keyboard and gamepad always drive (documented for the manual):
//   Up / W       gas                 right trigger     gas
//   Down / S     brake               left trigger      brake
//   Space        brake               left stick x      steer
//   Left / A     steer left
//   Right / D    steer right
// The gear (forward or reverse) is the game's gear selector: SetGear. With
// devicePedalsFollowGear, reverse swaps the keys' and triggers' gas and brake, so the key
// pointing backwards drives backwards.
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/vehicle/TruckTuning.h"
#include "platform/vehicle/VehicleInput.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace ty {

class MobileControls;
class PhysicsModule;
class Rigidbody;

enum class Gear { Forward, Reverse };

class TruckController : public Component {
public:
    TruckController();
    ~TruckController() override;

    // Applied at the next (re)start; SetTuning on a running truck restarts it.
    const TruckTuning& tuning() const { return tuning_; }
    void SetTuning(const TruckTuning& t);

    Gear gear() const { return gear_; }
    void SetGear(Gear g) { gear_ = g; }
    bool isEngineRunning() const { return engineRunning_; }
    void SetEngineRunning(bool on) { engineRunning_ = on; }

    // Input sources. codeInput is added to the others (autopilot, tests, scripts).
    Ref<MobileControls> mobileControls;
    bool readKeyboard = true;
    bool readGamepad = true;
    bool devicePedalsFollowGear = false;
    VehicleInput codeInput;
    // When set, the steps use this request instead of every source above (a replay feeding
    // back recorded input).
    std::optional<VehicleInput> replacementInput;

    // Wheel visuals, one per wheel in TruckTuning::WheelConnection order; missing ones skipped.
    // They follow the wheels' spin, steering and suspension every frame.
    std::vector<Ref<GameObject>> wheelObjects;

    // This moment's keyboard and gamepad request as the keys stand (gas = forward key), before
    // any swap for the gear.
    VehicleInput DeviceInput() const;
    // The combined input of the last step.
    const VehicleInput& lastInput() const { return lastInput_; }
    // Signed speed along the truck's forward axis.
    float speedKmh() const;
    float forwardSpeed() const;  // m/s
    float steerDegrees() const { return steerDegrees_; }
    float SteerLimitDegrees(float speedKmh) const;
    float EngineForceAt(float throttle, float speedKmh) const;  // signed by gear
    int wheelCount() const;
    bool IsWheelOnGround(int i) const;
    bool hasVehicle() const { return vehicle_ != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    VehicleInput GatherInput() const;
    bool EnsureVehicle();
    void CreateVehicle();
    void RemoveVehicle();
    void ApplyControls(const VehicleInput& in, float dt);
    void Park();
    void UpdateWheelVisuals();

    TruckTuning tuning_;
    Gear gear_ = Gear::Forward;
    bool engineRunning_ = true;
    bool restart_ = true;
    VehicleInput lastInput_;
    float steerDegrees_ = 0.0f;

    Rigidbody* rigidbody_ = nullptr;
    std::weak_ptr<char> moduleAlive_;
    PhysicsModule* module_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<glm::quat> wheelRestRotation_;
};

}  // namespace ty
