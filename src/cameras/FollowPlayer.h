#pragma once
// Pivot of the driving cameras: sits on the selected truck and turns, with damping, towards the
// truck's heading plus the pitch and yaw offset that the touch orbit writes. The cameras hang
// below the pivot at fixed offsets (scene setup).
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"

class FollowPlayer : public ty::Component {
public:
    float damping = 3.0f;
    static inline ty::Ref<FollowPlayer> instance;
    std::vector<ty::Ref<ty::Transform>> allTrucks;
    glm::vec3 offset{0.0f};
    int low = -10;
    int high = 30;
    glm::vec3 playerRotation{0.0f};

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    friend class ty::ClassBuilder<FollowPlayer>;
    ty::Ref<ty::Transform> player;
};
