#pragma once
// What a contact callback and a ray query report.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"

namespace ty {

class Collider;
class Rigidbody;

// Passed to OnCollisionEnter/Exit of the components on both objects of a touching pair. It
// describes the *other* side: its object (whose tag the receiver reads), collider and body.
// For an exit the contact fields are zero (the shapes no longer touch).
struct Collision {
    GameObject& gameObject;          // the other collider's own object
    Collider& collider;              // the other collider
    Rigidbody* rigidbody = nullptr;  // the other's body; nullptr for a static collider
    glm::vec3 point{0.0f};           // deepest contact point, world space
    glm::vec3 normal{0.0f};          // unit, world space, pointing from the other towards us
    glm::vec3 relativeVelocity{0.0f};  // our velocity minus the other's at the contact
    int contactCount = 0;

    Transform& transform() const { return gameObject.transform(); }
    const std::string& tag() const { return gameObject.tag(); }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // body holding the collider, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace ty
