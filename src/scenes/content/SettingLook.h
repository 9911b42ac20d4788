#pragma once
// The sky, light and haze of each setting, and the component on a level's root that puts them
// on when that level is shown (the level scene holds every level; the controller activates one).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "scenes/content/LevelFile.h"
#include "scenes/content/LevelSetting.h"

namespace ty {
class Light;
}

namespace content {

struct SettingLookValues {
    glm::vec3 ambient;
    glm::vec3 skyTop, skyHorizon, skyGround;
    glm::vec3 fogColor;
    float fogStart, fogEnd;
    glm::vec3 sunEuler;  // degrees; the light shines along the object's +z
    glm::vec3 sunColor;
    float sunIntensity;
    float shadowStrength;
    glm::vec3 sunDisc;  // the sun's (the moon's) disc and glow in the sky
    float cloudCover, cloudBrightness;
};

const SettingLookValues& LookOf(LevelSetting setting);
// Writes the look into the render settings and onto `sun` (when there is one).
void ApplyLook(LevelSetting setting, ty::Light* sun);

inline bool IsNight(const LevelEntry& level) { return level.setting == LevelSetting::Night; }

class SettingLook : public ty::Component {
public:
    LevelSetting setting = LevelSetting::Yard;
    // Applies the look to the scene's main light whenever the level becomes active.
    void OnEnable() override;
};

}  // namespace content
