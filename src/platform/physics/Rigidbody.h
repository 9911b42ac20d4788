#pragma once
// A simulated body: dynamic (moved by forces and contacts) or kinematic (moved by game code,
// pushing dynamic bodies out of its way). Its shape is the compound of the solid colliders on
// its object and below it (see Collider.h); a body without colliders stays out of the world.
//
// Poses: after each step the object's transform takes the body's pose. Before each step a body
// whose transform game code changed is put there at once (a teleport, velocities kept), while
// MovePosition/MoveRotation on a kinematic body sweeps it to the target during the step, so what
// it meets is pushed. Mass, kinematic state and centre of mass are applied at the next step.
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

class btRigidBody;
class btCompoundShape;

namespace ty {

class Collider;
class PhysicsModule;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool k);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    // Linear and angular damping, 0..1 fraction of velocity lost per second.
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }
    void SetDrag(float linear, float angular);
    // Centre of mass in the object's local space (the truck lowers it for stability).
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const glm::vec3& c);
    // Bodies that never sleep (vehicles).
    void SetNeverSleep(bool n);
    // A fast body that must not sink into what it hits (a truck): while it moves fast the
    // world steps in substeps short enough for it (PhysicsModule::StepWorld).
    void SetContinuous(bool c) { continuous_ = c; }
    bool isContinuous() const { return continuous_; }

    // Kinematic moves for the next step (on a dynamic body: a teleport at the next step).
    void MovePosition(const glm::vec3& worldPosition);
    void MoveRotation(const glm::quat& worldRotation);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void WakeUp();
    bool IsSleeping() const;

    bool isInWorld() const { return inWorld_; }
    // The Bullet body (for the vehicle kit); nullptr while out of the world.
    btRigidBody* bulletBody() const { return inWorld_ ? body_.get() : nullptr; }
    // Solid colliders forming the compound, in child order.
    const std::vector<Collider*>& colliders() const { return members_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsModule;
    void RequestRebuild();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool neverSleep_ = false;
    bool continuous_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 centerOfMass_{0.0f};

    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    // Velocities set before the body joined are applied when it does.
    std::optional<glm::vec3> pendingVelocity_;
    std::optional<glm::vec3> pendingAngularVelocity_;

    PhysicsModule* module_ = nullptr;  // registered with (set while the module lives)
    bool wanted_ = false;
    bool pending_ = false;
    bool inWorld_ = false;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> members_;
    glm::vec3 comInBody_{0.0f};  // centre of mass in body space, scaled
    unsigned worldId_ = 0;
    unsigned seenVersion_ = 0;
};

}  // namespace ty
