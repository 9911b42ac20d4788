#pragma once
// A box collider: full extents `size` in local units, scaled by the object's scale.
#include "platform/physics/Collider.h"

namespace ty {

class BoxCollider : public Collider {
public:
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& s);
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace ty
