#pragma once
// Static physics queries in the style game code expects; they use PhysicsModule::Current() and
// find nothing when no physics module runs.
#include <glm/glm.hpp>

#include "platform/physics/Collision.h"

namespace ty {

class Physics {
public:
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, bool hitTriggers = false);
};

}  // namespace ty
