#pragma once
// Pivot of the driving cameras: sits on the selected truck and turns, with damping, towards the
// truck's heading plus the pitch and yaw offset that the touch orbit writes. The cameras hang
// below the pivot at fixed offsets (scene setup). A knock shakes the pivot for a moment.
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
    // Shakes the view by up to `metres`, dying away over kShakeSeconds (a stronger knock during a
    // shake takes over; a weaker one is lost in it).
    static constexpr float kShakeSeconds = 0.35f;
    void Shake(float metres);
    float shakeAmplitude() const;

private:
    friend class ty::ClassBuilder<FollowPlayer>;
    ty::Ref<ty::Transform> player;
    float shake_ = 0.0f;
    float shakeAge_ = kShakeSeconds;
};
