#pragma once
// Spins its object about its local z axis (a sign or picture turning on its face).
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class rotateImage : public ty::Component {
public:
    float rotSpeed = 0.0f;                 // degrees per second
    glm::vec3 rotaionAngle{0.0f};          // local Euler angles, degrees

    void Update() override;
};
