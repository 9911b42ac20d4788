/*
 * Turns game code's calls on a body into either direct Bullet calls or stored state that the
 * physics module picks up later. Settings that need a rebuilt body go through RequestRebuild,
 * while velocities, forces and damping reach a body already in the world at once. The inWorld_
 * flag guards each use of body_. Enabling and disabling only record the wish in wanted_ and queue
 * a request, so the world changes when the module next applies its pending work.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsModule.h"

namespace ty {

namespace {
// Bullet divides forces and impulses by mass, so the two mass-independent modes are multiplied by
// it first: a VelocityChange of 3 on a 2 kg body becomes an impulse of 6, which changes its speed
// by 3.
btVector3 Scaled(const glm::vec3& v, ForceMode mode, float mass) {
    switch (mode) {
        case ForceMode::Force: return bt::ToBt(v);
        case ForceMode::Acceleration: return bt::ToBt(v * mass);
        case ForceMode::Impulse: return bt::ToBt(v);
        case ForceMode::VelocityChange: return bt::ToBt(v * mass);
    }
    return bt::ToBt(v);
}
bool IsImpulse(ForceMode m) { return m == ForceMode::Impulse || m == ForceMode::VelocityChange; }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (module_) module_->Forget(*this);
}

void Rigidbody::RequestRebuild() {
    // A disabled body outside the world needs no request; its fields just keep the new values.
    if (module_ && (inWorld_ || wanted_)) module_->Request(*this);
}

void Rigidbody::SetMass(float kg) {
    mass_ = kg;
    RequestRebuild();
}

void Rigidbody::SetKinematic(bool k) {
    if (isKinematic_ == k) return;
    isKinematic_ = k;
    RequestRebuild();
}

void Rigidbody::SetUseGravity(bool g) {
    if (useGravity_ == g) return;
    useGravity_ = g;
    RequestRebuild();
}

void Rigidbody::SetDrag(float linear, float angular) {
    drag_ = linear;
    angularDrag_ = angular;
    // Damping can change on the live body, so no rebuild is requested.
    if (inWorld_) body_->setDamping(drag_, angularDrag_);
}

void Rigidbody::SetCenterOfMass(const glm::vec3& c) {
    centerOfMass_ = c;
    RequestRebuild();
}

void Rigidbody::SetNeverSleep(bool n) {
    if (neverSleep_ == n) return;
    neverSleep_ = n;
    RequestRebuild();
}

void Rigidbody::MovePosition(const glm::vec3& p) { movePosition_ = p; }
// Only the latest target is kept, normalized so that it is a pure rotation.
void Rigidbody::MoveRotation(const glm::quat& q) { moveRotation_ = glm::normalize(q); }

glm::vec3 Rigidbody::velocity() const {
    if (inWorld_) return bt::ToGlm(body_->getLinearVelocity());
    return pendingVelocity_.value_or(glm::vec3(0.0f));
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (inWorld_) {
        body_->setLinearVelocity(bt::ToBt(v));
        // A sleeping body is not integrated, so without waking it the new velocity would not move
        // it.
        body_->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (inWorld_) return bt::ToGlm(body_->getAngularVelocity());
    return pendingAngularVelocity_.value_or(glm::vec3(0.0f));
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (inWorld_) {
        body_->setAngularVelocity(bt::ToBt(w));
        body_->activate(true);
    } else {
        pendingAngularVelocity_ = w;
    }
}

// Forces accumulate until the next step; impulses act at once. Out of the world they are lost.
void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    body_->activate(true);
    btVector3 v = Scaled(f, mode, mass_);
    if (IsImpulse(mode)) body_->applyCentralImpulse(v);
    else body_->applyCentralForce(v);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint,
                                   ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    body_->activate(true);
    btVector3 v = Scaled(f, mode, mass_);
    // Bullet expects the offset from the centre of mass in world axes, not a world point: a hit at
    // x = 5 with the centre at x = 4 gives an arm of 1.
    btVector3 rel = bt::ToBt(worldPoint) - body_->getCenterOfMassPosition();
    if (IsImpulse(mode)) body_->applyImpulse(v, rel);
    else body_->applyForce(v, rel);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (!inWorld_ || isKinematic_) return;
    body_->activate(true);
    if (IsImpulse(mode)) body_->applyTorqueImpulse(bt::ToBt(t));
    else body_->applyTorque(bt::ToBt(t));
}

void Rigidbody::WakeUp() {
    if (inWorld_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    wanted_ = true;
    // A body already registered stays with its module even if a newer one has become current.
    PhysicsModule* m = module_ ? module_ : PhysicsModule::Current();
    if (m) m->Request(*this);
}

void Rigidbody::OnDisable() {
    wanted_ = false;
    if (module_) module_->Request(*this);
}

void Rigidbody::OnDestroy() {
    wanted_ = false;
    // Unlike disabling, this leaves immediately instead of queueing, because the object is about
    // to be freed.
    if (module_) module_->Forget(*this);
}

}  // namespace ty
