/*
 * Stores each pose as local position, rotation and scale, and works out world values on demand by
 * climbing the parent chain, with no cached matrices. World setters convert into the parent's
 * space and go through the local setters, which end in MarkChanged so that the whole subtree gets
 * new versions. Parent and child pointers are plain links, and SetParent and the destructor keep
 * both sides matched.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ty {

namespace {
// One counter for every transform: a new value is always different from any older one, so a
// reader that cached version() notices any change, even after reparenting.
unsigned g_versionCounter = 0;

float WrapDegrees(float a) {
    // fmod keeps the sign of its input, so -450 gives -90 here and 270 after the next line.
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // Values a hair below 360 read as 0, as they do in the editor.
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// For R = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z,
// m11 = cos x cos z (row, column). glm matrices are indexed [column][row].
glm::vec3 EulerFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y +- z is defined; put it all in y.
        z = 0.0f;
        // With x at +90 the matrix only holds y - z, at -90 only y + z: (90, 50, 20) comes back as
        // (90, 30, 0), the same rotation.
        y = sx > 0 ? std::atan2(at(0, 1), at(0, 0)) : std::atan2(-at(0, 1), at(0, 0));
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

Transform::Transform(GameObject& owner) : owner_(owner) {
    version_ = ++g_versionCounter;
}

Transform::~Transform() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // Children are not deleted; clearing their link makes them roots and leaves no pointer to this
    // object.
    for (Transform* c : children_) c->parent_ = nullptr;
}

// Descendants are included because their world pose depends on this one even when their local
// values stay the same.
void Transform::MarkChanged() {
    version_ = ++g_versionCounter;
    for (Transform* c : children_) c->MarkChanged();
}

unsigned Transform::version() const { return version_; }

void Transform::SetLocalPosition(const glm::vec3& p) { localPosition_ = p; MarkChanged(); }
void Transform::SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); MarkChanged(); }
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
void Transform::SetLocalScale(const glm::vec3& s) { localScale_ = s; MarkChanged(); }

glm::mat4 Transform::localToWorldMatrix() const {
    // Read right to left: scale, then rotate, then move, so the position is not affected by the
    // object's own scale.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent is undone on the left: under a parent
    // turned 90 about y, a world turn of 120 stores 30.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
glm::vec3 Transform::lossyScale() const {
    // A per-axis product that ignores rotation, so it is only approximate below a rotated parent
    // with uneven scale.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
void Transform::Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
void Transform::Rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(localRotation_ * QuatFromEuler(localEulerDegrees));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Climbing from the new parent must not meet this transform, or the recursive world getters
    // and MarkChanged would never end.
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this) {
            Log::Error("Transform.SetParent: cannot parent '" + owner_.name() + "' below itself");
            return;
        }
    }
    // The active state and world pose must be read before relinking, as all of them depend on the
    // old parent.
    bool wasActive = owner_.activeInHierarchy();
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        // A child lives in its parent's scene.
        if (&parent_->owner_.scene() != &owner_.scene())
            owner_.scene().engine().MoveToScene(owner_, parent_->owner_.scene());
    }
    if (worldPositionStays) {
        // The fields are written directly so that versions are bumped once, below. When the world
        // pose is not kept, the local values stay and the object moves with its new parent.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent scale of 4 stores 0.5. A zero parent axis cannot be divided
        // out, so the world value is stored instead.
        for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0.0f ? ws[i] / ps[i] : ws[i];
    }
    MarkChanged();
    owner_.RefreshActive();
    // Compared after RefreshActive, so the engine hears of it only when the new parent really
    // changed the active state.
    if (owner_.activeInHierarchy() != wasActive) owner_.scene().engine().OnActiveChanged(owner_);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& sib = parent_->children_;
        return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
    }
    int i = 0;
    for (GameObject* r : owner_.scene().GetRootGameObjects()) {
        if (r == &owner_) return i;
        ++i;
    }
    return 0;
}

// Root objects keep their creation order in the scene; only children are reordered.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The range is taken after removal, so the index counts the other siblings: moving A to 1 in
    // A, B, C gives B, A, C, and 2 is the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    MarkChanged();
}
// Relies on the clamp in SetSiblingIndex to turn the huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(const std::string& childName) const {
    // With duplicate names the first in sibling order wins, so reordering children can change the
    // result.
    for (Transform* c : children_)
        if (c->owner_.name() == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace ty
