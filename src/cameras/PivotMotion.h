#pragma once
// The steps both camera rigs share: sit on the truck without roll, and turn towards the truck's
// angles plus an offset with damping.
#include <glm/glm.hpp>

namespace ty {
class Transform;
}

namespace cameras {

// The pivot moves to the truck and keeps its pitch and yaw, with its roll set to 0.
void PlacePivotOnTruck(ty::Transform& pivot, const ty::Transform& truck);
// offset.x is clamped to [low, high] and offset.z forced to 0; the pivot turns from its rotation
// towards the truck's local angles + offset by a normalised lerp with t = smoothDt × damping
// (clamped to 0..1), leaving out the truck's roll (the pivot never rolls). Returns the target
// angles.
glm::vec3 TurnPivotTowardsTruck(ty::Transform& pivot, const ty::Transform& truck, glm::vec3& offset,
                                int low, int high, float damping, float smoothDt);

}  // namespace cameras
