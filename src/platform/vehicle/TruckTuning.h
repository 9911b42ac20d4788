#pragma once
// A truck's handling parameters. The four garage stats map onto them (FromStats), so a truck
// with a better stat drives measurably better on the road. Lengths in metres, local axes of the
// truck object: x right, y up, z forward.
#include <glm/glm.hpp>

namespace ty {

struct TruckTuning {
    float mass = 6000.0f;          // kg
    float topSpeedKmh = 70.0f;     // forward; drive force falls to zero there
    float reverseTopSpeedKmh = 18.0f;
    float acceleration = 3.0f;     // m/s² from standstill on flat ground (engine force / mass)
    float brakeDeceleration = 8.0f;  // m/s² with the brake fully pressed
    float rollingResistance = 0.15f;  // m/s² of coasting deceleration
    // m/s² more while the engine runs and the gas is released: a parking truck creeps to a stop
    // within metres instead of rolling a hundred.
    float engineBraking = 0.9f;
    // 0..1: lower centre of mass and less body roll as it rises.
    float stability = 0.5f;
    // 0..1: faster steering and a wider steering limit at speed as it rises.
    float control = 0.5f;

    float maxSteerDegrees = 35.0f;       // at standstill
    float minSteerDegreesAtTop = 6.0f;   // limit at top speed (scaled up by control)

    int axles = 2;                 // 2 or 3 (six wheels: the rear two axles)
    float wheelRadius = 0.5f;
    float wheelWidth = 0.4f;
    float wheelbase = 3.8f;        // front axle to the rearmost axle
    float rearAxleSpacing = 1.3f;  // between the two rear axles of a three-axle truck
    float track = 2.0f;            // left wheel centre to right wheel centre
    float axleOffsetZ = 0.0f;      // midpoint of the wheelbase relative to the object origin
    // Suspension mounts, object y: with the defaults the wheels stand the object origin on the
    // ground (mount − rest length − radius ≈ 0, less the static sag).
    float connectionHeight = 0.85f;

    float suspensionRestLength = 0.35f;
    float suspensionTravel = 0.3f;     // metres of travel each way
    float suspensionStiffness = 45.0f;  // per unit mass (Bullet scales by the chassis mass)
    float dampingCompression = 0.3f;   // fraction of critical damping
    float dampingRelaxation = 0.5f;
    float frictionSlip = 1.6f;
    // Per wheel; Bullet's default of 6000 N cannot hold a heavy truck. 0 = mass × g × 2.
    float maxSuspensionForce = 0.0f;

    // Derived values.
    float CenterOfMassHeight() const;  // object y, from stability
    float RollInfluence() const;       // from stability
    float SteerRateDegrees() const;    // degrees per second, from control
    float EngineForce() const { return mass * acceleration; }
    int WheelCount() const { return axles >= 3 ? 6 : 4; }
    // Chassis-local connection point of wheel i: front left, front right, then rear pairs.
    glm::vec3 WheelConnection(int i) const;
    bool IsFrontWheel(int i) const { return i < 2; }

    // Garage stats as fractions 0..1 of their bars' maxima: speed → top speed, acceleration →
    // engine force, stability → centre of mass and roll, control → steering rate and limit.
    // Mass comes from the catalogue separately.
    static TruckTuning FromStats(float mass, float speed, float acceleration, float stability,
                                 float control);
};

}  // namespace ty
