/*
 * Builds a Bullet cylinder from radius, height and scale, with a floor on both sizes so that a
 * zero scale still gives a solid shape.
 */
#include "platform/physics/CylinderCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"

namespace ty {

void CylinderCollider::SetRadius(float r) {
    radius_ = r;
    Refresh();
}

void CylinderCollider::SetHeight(float h) {
    height_ = h;
    Refresh();
}

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(const glm::vec3& scale) const {
    float r = std::max(0.005f, radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    float h = std::max(0.01f, height_ * std::fabs(scale.y));
    // Bullet takes half extents: height 1 at y scale 2 passes 1.
    return std::make_unique<btCylinderShape>(btVector3(r, h * 0.5f, r));
}

}  // namespace ty
