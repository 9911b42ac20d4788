/*
 * Turns pedals, buttons, device tilt and the on-screen wheel into one VehicleInput. Read() only
 * samples the present state; the wheel itself advances in Update(), which first follows the
 * gripping finger and then lets the wheel run back. wheelFinger_ holds the id of that finger, or
 * -1 when nobody grips.
 */
#include "platform/vehicle/MobileControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace ty {

void MobileControls::SetControlScheme(int n) {
    if (n < 0 || n > 2) return;
    // The wheel finger is followed only in scheme 2. Without this release the wheel would stay
    // held after the switch, and Tick() would never bring it back to centre.
    if (scheme_ == 2 && n != 2) {
        wheel.Release();
        wheelFinger_ = -1;
    }
    scheme_ = n;
    ApplySchemeWidgets();
}

void MobileControls::ApplySchemeWidgets() {
    if (auto* b = buttonsRoot.TryGet()) b->SetActive(scheme_ == 0);
    if (auto* w = wheelRoot.TryGet()) w->SetActive(scheme_ == 2);
}

bool MobileControls::IsGasPressed() const {
    auto* p = gasPedal.TryGet();
    return p && p->isPressed();
}

bool MobileControls::IsBrakePressed() const {
    auto* p = brakePedal.TryGet();
    return p && p->isPressed();
}

void MobileControls::SetBrakePressed(bool pressed) {
    if (auto* p = brakePedal.TryGet()) p->SetPressed(pressed);
}

void MobileControls::SetGasPressed(bool pressed) {
    if (auto* p = gasPedal.TryGet()) p->SetPressed(pressed);
}

float MobileControls::SchemeSteer() const {
    switch (scheme_) {
        case 0: {
            auto* l = steerLeftButton.TryGet();
            auto* r = steerRightButton.TryGet();
            // Holding both buttons gives 1 - 1 = 0, so they cancel out.
            return (r && r->isPressed() ? 1.0f : 0.0f) - (l && l->isPressed() ? 1.0f : 0.0f);
        }
        case 1: {
            float x = Input::acceleration().x;
            // The dead zone cuts but does not shift the scale: with the default values 0.04 gives
            // 0, 0.06 gives 0.12 and 0.25 gives 0.5. A full scale of zero or less gives no
            // steering instead of a division by zero.
            if (std::fabs(x) < tiltDeadZone || !(tiltFullScale > 0.0f)) return 0.0f;
            return std::clamp(x / tiltFullScale, -1.0f, 1.0f);
        }
        case 2: return std::clamp(wheel.steer(), -1.0f, 1.0f);
        default: return 0.0f;
    }
}

VehicleInput MobileControls::Read() const {
    VehicleInput in;
    in.throttle = IsGasPressed() ? 1.0f : 0.0f;
    in.brake = IsBrakePressed() ? 1.0f : 0.0f;
    in.steer = SchemeSteer();
    return in;
}

void MobileControls::Start() { ApplySchemeWidgets(); }

void MobileControls::Update() {
    if (scheme_ == 2) TrackWheelPointer();
    wheel.Tick(Time::unscaledDeltaTime());
    if (auto* img = wheelImage.TryGet()) {
        glm::vec3 e = img->localEulerAngles();
        // Clockwise on screen is a negative turn about the view axis.
        img->SetLocalEulerAngles({e.x, e.y, -wheel.angle()});
    }
}

// The finger that went down inside the wheel's circle turns it until it lifts.
void MobileControls::TrackWheelPointer() {
    const auto& touches = Input::touches();
    if (wheelFinger_ >= 0) {
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == wheelFinger_; });
        // A finger missing from the list counts as lifted, so lost input cannot leave the wheel
        // held.
        if (it == touches.end() || it->phase == TouchPhase::Ended ||
            it->phase == TouchPhase::Canceled) {
            wheel.Release();
            wheelFinger_ = -1;
        } else {
            wheel.Drag(it->position);
        }
        return;
    }
    // A full-screen ad over the game takes the fingers: a new one never grips the wheel.
    if (!(wheelRadius > 0.0f) || Input::gameInputBlocked()) return;
    // Only a touch that begins inside the circle grips; one that slides in from outside is
    // ignored.
    for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began && glm::length(t.position - wheelCentre) <= wheelRadius) {
            wheelFinger_ = t.fingerId;
            wheel.Press(t.position, wheelCentre);
            return;
        }
}

}  // namespace ty
