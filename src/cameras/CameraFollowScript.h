#pragma once
// The touch orbit: a one-finger drag on the screen (not on a HUD control) turns the driving
// rig's view. A drag across the whole width adds 180 degrees of yaw, one over the whole height
// 90 degrees of pitch (upwards lowers it); each drag continues from where the last one ended.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"

class CameraFollowScript : public ty::Component {
public:
    bool can = false;
    static inline ty::Ref<CameraFollowScript> instance;
    bool isInControl = false;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    friend class ty::ClassBuilder<CameraFollowScript>;
    bool IsPointerOverUIObject() const;
    glm::vec2 firstpoint{0.0f};
    glm::vec2 secondpoint{0.0f};
    float xAngle = 0.0f;
    float yAngle = 0.0f;
    float xAngTemp = 0.0f;
    float yAngTemp = 0.0f;
};
