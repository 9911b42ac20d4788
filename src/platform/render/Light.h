#pragma once
// The scene's directional light (the first enabled one is used). It shines along its object's
// forward (+z) axis and casts a shadow map over an area around the drawing camera.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace ty {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.55f;  // 0 none, 1 black
    float shadowDistance = 60.0f;  // side of the shadowed square, ahead of the main camera

    // The first enabled light on an active object, or nullptr.
    static Light* main();
};

}  // namespace ty
