/*
 * Rates a contact by its speed along the normal, taking the larger of two estimates.
 */
#include "scenes/level/SideImpact.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace scenes::level {

float SideImpact(const ty::Collision& contact, glm::vec3 velocityBefore) {
    if (contact.collider.isTrigger() || contact.gameObject.CompareTag("Player")) return 0.0f;
    // Contacts whose normal is more than about 44 degrees from level, up or down, are ignored.
    if (std::fabs(contact.normal.y) > 0.7f) return 0.0f;
    return std::max(std::fabs(glm::dot(contact.relativeVelocity, contact.normal)),
                    std::fabs(glm::dot(velocityBefore, contact.normal)));
}

}  // namespace scenes::level
