/*
 * Holds the scene-wide look as static values, set to a daytime default at program start. Scenes
 * overwrite them directly and the values persist until the next write or Reset.
 */
#include "platform/render/RenderSettings.h"

namespace ty {

// A bright afternoon: warm light, blue sky fading to a pale horizon, light haze.
glm::vec3 RenderSettings::ambientColor{0.42f, 0.45f, 0.5f};
glm::vec3 RenderSettings::skyTopColor{0.33f, 0.6f, 0.92f};
glm::vec3 RenderSettings::skyHorizonColor{0.78f, 0.88f, 0.97f};
glm::vec3 RenderSettings::skyGroundColor{0.55f, 0.6f, 0.58f};
glm::vec3 RenderSettings::sunDiscColor{1.0f, 0.95f, 0.85f};
float RenderSettings::cloudCover = 0.35f;
float RenderSettings::cloudBrightness = 1.0f;
bool RenderSettings::fog = true;
glm::vec3 RenderSettings::fogColor{0.78f, 0.88f, 0.97f};
float RenderSettings::fogStart = 60.0f;
float RenderSettings::fogEnd = 260.0f;

// Repeats the initialisers above by hand, so a changed default must be edited in both places. Fog
// and horizon share one colour, letting distant meshes fade into the sky.
void RenderSettings::Reset() {
    ambientColor = {0.42f, 0.45f, 0.5f};
    skyTopColor = {0.33f, 0.6f, 0.92f};
    skyHorizonColor = {0.78f, 0.88f, 0.97f};
    skyGroundColor = {0.55f, 0.6f, 0.58f};
    sunDiscColor = {1.0f, 0.95f, 0.85f};
    cloudCover = 0.35f;
    cloudBrightness = 1.0f;
    fog = true;
    fogColor = {0.78f, 0.88f, 0.97f};
    fogStart = 60.0f;
    fogEnd = 260.0f;
}

}  // namespace ty
