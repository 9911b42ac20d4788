#pragma once
// The short motion of a fail zone that the truck has just hit (a knocked cone tipping and
// settling, a barrier wobbling). It sits disabled on the zone and plays once, from its first
// keyframe, each time it is enabled; the touched zone's detector enables it. Keyframes are
// offsets from the object's pose at creation, interpolated linearly on game time.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"

class FailZoneAnimation : public ty::Component {
public:
    struct Keyframe {
        float time = 0.0f;            // seconds from the start
        glm::vec3 position{0.0f};     // local offset from the rest position
        glm::vec3 euler{0.0f};        // degrees added to the rest rotation
    };

    // Default: a knock that tips the object away, overshoots back and settles upright.
    std::vector<Keyframe> keyframes = DefaultKnock();
    // Whether the object comes to rest at the last keyframe (true) or back at its rest pose.
    bool holdLastPose = false;

    bool isPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }
    float duration() const;
    // The offsets at time t (clamped to the keyframes).
    Keyframe Sample(float t) const;

    static std::vector<Keyframe> DefaultKnock();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    friend class ty::ClassBuilder<FailZoneAnimation>;
    void Apply(const Keyframe& k);
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool playing_ = false;
    float elapsed_ = 0.0f;
};
