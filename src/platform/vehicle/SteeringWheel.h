#pragma once
// The on-screen steering wheel's logic (control scheme 2): the wheel turns with the angle a
// pointer sweeps round its centre, up to ±maxAngle, and returns to centre when released.
// Positive angles turn clockwise on screen (steer right). Screen coordinates: y up.
#include <glm/glm.hpp>

namespace ty {

class SteeringWheel {
public:
    float maxAngle = 270.0f;      // degrees of wheel turn for full steer
    float returnSpeed = 540.0f;   // degrees per second back to centre after release
    float deadRadius = 8.0f;      // pixels: a press this close to the centre does not turn it

    void Press(const glm::vec2& pointer, const glm::vec2& centre);
    void Drag(const glm::vec2& pointer);
    void Release();
    // Runs the return to centre while released.
    void Tick(float unscaledDt);

    bool isHeld() const { return held_; }
    float angle() const { return angle_; }                 // degrees, clockwise positive
    float steer() const { return angle_ / maxAngle; }      // -1..1

private:
    bool held_ = false;
    glm::vec2 centre_{0.0f};
    float lastPointerAngle_ = 0.0f;
    bool hasLast_ = false;
    float angle_ = 0.0f;
};

}  // namespace ty
