#pragma once
// Spins its object about its local x axis while IsRotateWheel is set (wheels, wheel signs);
// switched off it stops at its angle and resumes from there. The garage switches every spinner.
#include "platform/core/Component.h"

namespace ty {
template <class T>
class ClassBuilder;
}

class WheelRotation : public ty::Component {
public:
    float rotationSpeed = 0.0f;  // degrees per second
    bool IsRotateWheel = true;

    void Start() override;
    void Update() override;

    float angle() const { return rotaionAngle; }

private:
    friend class ty::ClassBuilder<WheelRotation>;
    float rotaionAngle = 90.0f;
};
