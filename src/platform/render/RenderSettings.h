#pragma once
// Scene-wide look: ambient light, sky gradient and distance fog. Static, like the engines'
// render settings; scenes set them when they are built.
#include <glm/glm.hpp>

namespace ty {

struct RenderSettings {
    static glm::vec3 ambientColor;  // added to every lit surface
    static glm::vec3 skyTopColor;
    static glm::vec3 skyHorizonColor;
    static glm::vec3 skyGroundColor;  // below the horizon
    static bool fog;
    static glm::vec3 fogColor;
    static float fogStart;
    static float fogEnd;
    static void Reset();
};

}  // namespace ty
