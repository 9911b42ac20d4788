#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/physics/BulletMath.h"

namespace ty {

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = s;
    Refresh();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    // Bullet boxes keep their margin inside the extents; a floor keeps thin boards valid.
    glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(0.005f));
    return std::make_unique<btBoxShape>(bt::ToBt(half));
}

}  // namespace ty
