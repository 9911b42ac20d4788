#pragma once
// One step's driving request, combined from every input source.
namespace ty {

struct VehicleInput {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1 (left) .. 1 (right)
    bool handbrake = false;
};

}  // namespace ty
