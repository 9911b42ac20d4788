#pragma once
// Pivot of the level-complete camera: follows the truck like the driving rig, while its yaw
// offset advances by itself so that the camera, once enabled on a win, circles the truck.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"

class LevelCompleteCam : public ty::Component {
public:
    float damping = 3.0f;
    static inline ty::Ref<LevelCompleteCam> instance;
    glm::vec3 offset{0.0f};
    int low = -10;
    int high = 30;
    glm::vec3 playerRotation{0.0f};
    float rotaitonSpeed = 0.2f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    friend class ty::ClassBuilder<LevelCompleteCam>;
    ty::Ref<ty::Transform> player;
};
