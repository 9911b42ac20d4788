#pragma once
// The on-screen driving controls of the vehicle kit: gas and brake pedals (always) and the
// steering of the selected control scheme:
//   0  left and right steering buttons
//   1  tilting the device (Input::acceleration().x; on a desktop the input layer feeds keys or a
//      gamepad stick in its place)
//   2  a steering wheel dragged round its centre
// SetControlScheme(n) selects scheme n; any other number changes nothing. Selecting a scheme
// shows its widgets (buttonsRoot, wheelRoot) and hides the others'.
// The pedals' pressed state can be set from code (the level's brake override).
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/HoldButton.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleInput.h"

namespace ty {

class MobileControls : public Component {
public:
    // The UI's hold buttons; unset ones read as released.
    Ref<HoldButton> gasPedal;
    Ref<HoldButton> brakePedal;
    Ref<HoldButton> steerLeftButton;
    Ref<HoldButton> steerRightButton;
    // Scheme widget groups, shown while their scheme is selected.
    Ref<GameObject> buttonsRoot;
    Ref<GameObject> wheelRoot;
    // Scheme 2: the wheel's screen circle (pixels) and its picture, turned to show the angle.
    glm::vec2 wheelCentre{0.0f};
    float wheelRadius = 0.0f;
    Ref<Transform> wheelImage;
    SteeringWheel wheel;
    // Scheme 1: sideways acceleration (in g) that gives full steer, and the dead zone.
    float tiltFullScale = 0.5f;
    float tiltDeadZone = 0.05f;

    int controlScheme() const { return scheme_; }
    // Selects scheme 0, 1 or 2; other numbers are ignored.
    void SetControlScheme(int n);

    // Pedal states (false when the pedal is unset).
    bool IsGasPressed() const;
    bool IsBrakePressed() const;
    void SetBrakePressed(bool pressed);
    void SetGasPressed(bool pressed);

    // This frame's request from the on-screen controls only.
    VehicleInput Read() const;
    // Steering of the selected scheme, -1..1.
    float SchemeSteer() const;

    void Start() override;
    void Update() override;

private:
    void ApplySchemeWidgets();
    void TrackWheelPointer();

    int scheme_ = 0;
    int wheelFinger_ = -1;
};

}  // namespace ty
