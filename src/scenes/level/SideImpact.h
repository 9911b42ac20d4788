#pragma once
// How hard a contact of the truck's body struck something standing (a wall, a block, a post):
// the speed into the other collider along the contact normal, from the contact's own relative
// velocity or from the body's velocity before the step that resolved it. 0 for what the truck
// stands or drives on (normals pointing up), triggers and the truck's own parts.
#include <glm/glm.hpp>

namespace ty {
struct Collision;
}

namespace scenes::level {

float SideImpact(const ty::Collision& contact, glm::vec3 velocityBefore);

}  // namespace scenes::level
