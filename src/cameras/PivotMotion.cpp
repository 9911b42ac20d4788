#include "cameras/PivotMotion.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"

namespace cameras {

void PlacePivotOnTruck(ty::Transform& pivot, const ty::Transform& truck) {
    pivot.SetPosition(truck.position());
    glm::vec3 e = pivot.eulerAngles();
    pivot.SetEulerAngles({e.x, e.y, 0.0f});
}

glm::vec3 TurnPivotTowardsTruck(ty::Transform& pivot, const ty::Transform& truck, glm::vec3& offset,
                                int low, int high, float damping, float smoothDt) {
    glm::vec3 target = truck.localEulerAngles();
    offset.x = std::clamp(offset.x, static_cast<float>(low), static_cast<float>(high));
    offset.z = 0.0f;
    target += offset;

    float t = std::clamp(smoothDt * damping, 0.0f, 1.0f);
    glm::quat from = pivot.rotation();
    // Without the truck's roll: the body leans out of a turn, and a camera high above the pivot
    // would swing a long way out with it, against the turn, before following it.
    glm::quat to = ty::QuatFromEuler({target.x, target.y, 0.0f});
    // Normalised lerp along the shorter way round.
    if (glm::dot(from, to) < 0.0f) to = -to;
    glm::quat q = glm::normalize(from * (1.0f - t) + to * t);
    pivot.SetRotation(q);
    return target;
}

}  // namespace cameras
