/*
 * Forwards a ray query to the current physics module; without one the answer is false and hit
 * stays untouched.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsModule.h"

namespace ty {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit, bool hitTriggers) {
    PhysicsModule* m = PhysicsModule::Current();
    return m && m->Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

}  // namespace ty
