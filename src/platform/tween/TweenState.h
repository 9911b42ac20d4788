#pragma once
// One running tween (engine-internal: Tween.cpp and TweenModule.cpp share it).
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace ty::detail {

enum class TweenKind { Move, Rotate, Shake };

struct TweenState {
    TweenKind kind = TweenKind::Move;
    Transform* target = nullptr;
    ObjectHandle life;  // the transform's handle
    double duration = 0.0;
    double elapsed = 0.0;
    Ease ease = Ease::Linear;
    bool alive = true;
    std::function<void()> onComplete;

    glm::vec3 fromPos{0.0f}, toPos{0.0f};
    glm::quat fromRot{1, 0, 0, 0}, toRot{1, 0, 0, 0};
    // Shake: local offsets at evenly spaced waypoints; the last is zero.
    std::vector<glm::vec3> waypoints;

    bool TargetAlive() const { return life.IsAlive(); }
    // Puts the value at fraction t (0..1) of the duration on the transform.
    void Apply(float t);
};

}  // namespace ty::detail
