#pragma once
// Scene-wide look: ambient light, sky gradient, sun disc and clouds, and distance fog. Static, like the engines'
// render settings; scenes set them when they are built.
#include <glm/glm.hpp>

namespace ty {

struct RenderSettings {
    static glm::vec3 ambientColor;  // added to every lit surface
    static glm::vec3 skyTopColor;
    static glm::vec3 skyHorizonColor;
    static glm::vec3 skyGroundColor;  // below the horizon
    static glm::vec3 sunDiscColor;    // the sun's (or moon's) disc and glow; black: none
    static float cloudCover;          // 0 (clear) - 1 (overcast)
    static float cloudBrightness;     // of the clouds' lit side
    static bool fog;
    static glm::vec3 fogColor;
    static float fogStart;
    static float fogEnd;
    static void Reset();
};

}  // namespace ty
