/*
 * Turns changes to a collider's fields and its lifecycle events into requests to the physics
 * module, which applies them at its next step; destruction calls Forget instead, which takes
 * effect at once.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsModule.h"

namespace ty {

Collider::Collider() = default;

Collider::~Collider() {
    if (module_) module_->Forget(*this);
}

void Collider::SetTrigger(bool t) {
    if (isTrigger_ == t) return;
    isTrigger_ = t;
    Refresh();
}

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    Refresh();
}

void Collider::SetFriction(float f) {
    friction_ = f;
    Refresh();
}

void Collider::SetRestitution(float r) {
    restitution_ = r;
    Refresh();
}

void Collider::Refresh() {
    // A collider neither in the world nor wanted there can skip the request, because joining reads
    // the fields.
    if (module_ && (inWorld_ || wanted_)) module_->Request(*this);
}

void Collider::OnEnable() {
    wanted_ = true;
    PhysicsModule* m = module_ ? module_ : PhysicsModule::Current();
    if (m) m->Request(*this);
}

void Collider::OnDisable() {
    wanted_ = false;
    if (module_) module_->Request(*this);
}

void Collider::OnDestroy() {
    wanted_ = false;
    if (module_) module_->Forget(*this);
}

}  // namespace ty
