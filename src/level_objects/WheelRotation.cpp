/*
 * Turns the wheel by rewriting its local rotation from a stored angle, which keeps its value while
 * the wheel is switched off.
 */
#include "level_objects/WheelRotation.h"

#include "platform/core/Inspector.h"
#include "platform/core/Time.h"

// Overrides any loaded value, so the wheel begins turning.
void WheelRotation::Start() { IsRotateWheel = true; }

void WheelRotation::Update() {
    if (!IsRotateWheel) return;
    // The rotation is replaced whole, from the angle before it advances.
    transform().SetLocalEulerAngles({rotaionAngle, 0.0f, 0.0f});
    rotaionAngle += rotationSpeed * ty::Time::deltaTime();
}

TY_REFLECT(WheelRotation) {
    r.Field("rotationSpeed", &WheelRotation::rotationSpeed);
    r.Field("IsRotateWheel", &WheelRotation::IsRotateWheel);
    r.Field("rotaionAngle", &WheelRotation::rotaionAngle);
}
