#pragma once
// Base of the shapes an object presents to the physics world.
//
// Membership: a collider is in the world while its component is enabled and its object is active
// in the hierarchy. Joining and leaving (enable, disable, activation, SetTrigger, Refresh) are
// requests applied at the start of the next physics step, never inside a step or its callbacks.
// A collider that left and joins again is a new participant: touching pairs give a fresh begin.
//
// Grouping: a solid collider on a Rigidbody's object or below it (up to the nearest Rigidbody)
// is a child of that body's compound shape (the truck's chassis and cab boxes). Every other
// collider is an object of its own: static when no body holds it, following its transform when
// game code moves it; a trigger under a body follows the body's object.
//
// Triggers overlap without contact response and report OnTriggerEnter/Stay/Exit; solid pairs
// report OnCollisionEnter/Exit. Triggers are invisible to the vehicle's wheel rays.
// Shape fields are read when the collider joins: a setter on a live collider re-joins it.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace ty {

class PhysicsModule;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool t);
    // Shape centre in the object's local space.
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float restitution() const { return restitution_; }
    void SetRestitution(float r);

    // In the simulated world (set when the pending join has been applied).
    bool isInWorld() const { return inWorld_; }
    // The body whose compound holds this collider (or whose object a trigger rides on).
    Rigidbody* attachedRigidbody() const { return body_; }
    // Re-reads the shape fields at the next step.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The Bullet shape for this collider at the given scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;

private:
    friend class PhysicsModule;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 0.6f;
    float restitution_ = 0.0f;

    // World bookkeeping, owned by the module's rules.
    PhysicsModule* module_ = nullptr;  // registered with (set while the module lives)
    bool wanted_ = false;    // enabled and active: should be in the world
    bool pending_ = false;   // queued for the next ApplyPending
    bool inWorld_ = false;
    Rigidbody* body_ = nullptr;          // compound owner or trigger carrier
    int childIndex_ = -1;                // index in the owner's compound
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object (static or trigger)
    unsigned worldId_ = 0;
    unsigned seenVersion_ = 0;  // transform version last synced into an own object
};

}  // namespace ty
