#pragma once
// Position, rotation and scale of a game object within its parent, and the ordered list of its
// children. The order of children is the drawing order of UI siblings (later draws on top).
// Angles given as Euler triples are degrees, applied Unity-style (z, then x, then y:
// q = qy * qx * qz).
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"

namespace ty {

class GameObject;

glm::quat QuatFromEuler(const glm::vec3& degrees);
// Angles in [0, 360) as Unity reports them.
glm::vec3 EulerFromQuat(const glm::quat& q);

class Transform : public Object {
public:
    explicit Transform(GameObject& owner);
    ~Transform() override;

    GameObject& gameObject() const { return owner_; }

    // Local values (relative to the parent).
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);

    // World values.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 right() const;    // world +x
    glm::vec3 up() const;       // world +y
    glm::vec3 forward() const;  // world +z
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    void Translate(const glm::vec3& worldDelta);
    void Rotate(const glm::vec3& localEulerDegrees);

    // Hierarchy. worldPositionStays keeps the world pose when reparenting.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    // Clamped to the valid range, as the UI toolkits do.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Find(const std::string& childName) const;  // direct children only
    Transform* root();

    // Bumped whenever this transform or an ancestor changes; lets physics and render notice
    // moves made by game code without polling every matrix.
    unsigned version() const;

private:
    void MarkChanged();
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    unsigned version_ = 0;
};

}  // namespace ty
