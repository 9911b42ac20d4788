/*
 * Adds up the small angles a pointer sweeps between readings, so the wheel can turn past half a
 * circle. Press() only sets the reference and keeps the present angle.
 */
#include "platform/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

namespace ty {

namespace {
float PointerAngle(const glm::vec2& d) { return glm::degrees(std::atan2(d.y, d.x)); }
}  // namespace

void SteeringWheel::Press(const glm::vec2& pointer, const glm::vec2& centre) {
    held_ = true;
    centre_ = centre;
    glm::vec2 d = pointer - centre;
    hasLast_ = glm::length(d) > deadRadius;
    if (hasLast_) lastPointerAngle_ = PointerAngle(d);
}

void SteeringWheel::Drag(const glm::vec2& pointer) {
    if (!held_) return;
    glm::vec2 d = pointer - centre_;
    if (glm::length(d) <= deadRadius) return;
    float a = PointerAngle(d);
    if (!hasLast_) {
        lastPointerAngle_ = a;
        hasLast_ = true;
        return;
    }
    // Sweep since the last reading, the short way round; counter-clockwise is positive there.
    float delta = std::remainder(a - lastPointerAngle_, 360.0f);
    lastPointerAngle_ = a;
    // A pointer going from 170 to -170 degrees differs by -340, which the remainder makes 20, so
    // the wheel turns 20 degrees counter-clockwise and not 340 the other way.
    angle_ = std::clamp(angle_ - delta, -maxAngle, maxAngle);
}

void SteeringWheel::Release() {
    held_ = false;
    hasLast_ = false;
}

void SteeringWheel::Tick(float unscaledDt) {
    if (held_ || angle_ == 0.0f) return;
    float step = returnSpeed * std::max(0.0f, unscaledDt);
    angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
}

}  // namespace ty
