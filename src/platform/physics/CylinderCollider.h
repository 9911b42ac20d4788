#pragma once
// An upright cylinder collider (axis = local y): radius and full height, scaled by the object's
// scale (radius by the larger of x and z).
#include "platform/physics/Collider.h"

namespace ty {

class CylinderCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    void SetRadius(float r);
    void SetHeight(float h);
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 1.0f;
};

}  // namespace ty
