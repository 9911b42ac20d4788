#pragma once
// The world around a course, made from its setting (not from the level file): the ground beyond
// the asphalt and the scenery (trees, container stacks and cranes, streets and buildings, lamp
// posts). Deterministic, and kept clear of the area the course uses. Static pieces are merged
// into one mesh per material, so a whole setting is a handful of draw calls.
#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "content/LevelSetting.h"

namespace ty {
class GameObject;
}

namespace content {

// A rectangle on the ground (x–z).
struct GroundRect {
    glm::vec2 min{0.0f}, max{0.0f};
    GroundRect Grown(float d) const { return {min - glm::vec2(d), max + glm::vec2(d)}; }
    void Include(glm::vec2 p, float radius);
    bool Overlaps(const GroundRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Scenery never comes closer than this to the clear area (light pools on the ground may).
constexpr float kSceneryClearance = 1.0f;

// `ground` is the course's asphalt, `clear` what the course uses (the asphalt and every object
// of the file), `solidEdge` how far beyond the asphalt the solid ground reaches (the port's
// quay edge stands there). Everything goes under `parent` ("Surroundings").
void BuildSettingScenery(ty::GameObject& parent, LevelSetting setting, const GroundRect& ground,
                         const GroundRect& clear, float solidEdge);

// A lamp's head (glowing, brighter at night) and the pool of its light on the ground at night
// (a flat, unlit, see-through disc: no extra work per pixel anywhere else).
ty::Material LampHeadMaterial(bool night);
ty::Material LightPoolMaterial();
constexpr float kLightPoolSize = 9.0f;

}  // namespace content
