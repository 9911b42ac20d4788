/*
 * Turns 0..1 ratings into handling values by linear interpolation clamped at both ends, and places
 * the wheels from the wheelbase, track and axle offset.
 */
#include "platform/vehicle/TruckTuning.h"

#include <algorithm>

namespace ty {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

float TruckTuning::CenterOfMassHeight() const {
    // Stability 0.5 puts the centre of mass 0.075 m above the suspension mounts (0.45 − 0.75 ×
    // 0.5); at 1 it lies 0.3 m below them.
    return connectionHeight + Lerp(0.45f, -0.3f, stability);
}

float TruckTuning::RollInfluence() const { return Lerp(0.35f, 0.05f, stability); }

float TruckTuning::SteerRateDegrees() const { return Lerp(50.0f, 180.0f, control); }

glm::vec3 TruckTuning::WheelConnection(int i) const {
    float x = (i % 2 == 0 ? -0.5f : 0.5f) * track;
    float front = axleOffsetZ + wheelbase * 0.5f;
    float rearmost = axleOffsetZ - wheelbase * 0.5f;
    float z = front;
    int axle = i / 2;
    // With the defaults and three axles, z runs 1.9, −0.6 (−1.9 + 1.3), −1.9.
    if (axle == 1) z = WheelCount() == 6 ? rearmost + rearAxleSpacing : rearmost;
    if (axle == 2) z = rearmost;
    return {x, connectionHeight, z};
}

TruckTuning TruckTuning::FromStats(float mass, float speed, float acceleration, float stability,
                                   float control) {
    TruckTuning t;
    // Zero or negative mass keeps the struct's default.
    t.mass = mass > 0.0f ? mass : t.mass;
    t.topSpeedKmh = Lerp(45.0f, 110.0f, speed);
    t.acceleration = Lerp(1.8f, 4.5f, acceleration);
    t.stability = std::clamp(stability, 0.0f, 1.0f);
    t.control = std::clamp(control, 0.0f, 1.0f);
    return t;
}

}  // namespace ty
