#pragma once
// A truck that hits something standing feels it: a small rebound off the obstacle, the driving
// camera shaken by the size of the knock, a short rumble of the pad where vibration is on, and
// the thud (played by TruckSounds; a fail zone's knock is the lost life's instead). Something
// light that the truck pushes away (a cone) is no such knock. The truck coming back against the
// same obstacle after the bounce is part of the knock, not a new one. On the truck's root.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class HitResponse : public ty::Component {
public:
    static constexpr float kMinImpact = 1.5f;       // m/s into the obstacle; gentler touches pass
    static constexpr float kRebound = 0.15f;        // share of the impact speed sent back
    static constexpr float kMaxRebound = 2.5f;      // m/s
    static constexpr float kGapSeconds = 0.4f;      // one response per knock, not per collider
    static constexpr float kSettleSeconds = 1.5f;   // after a knock, a softer one is its bounce

    // The rebound speed and the camera shake (metres) for a knock of `impact` m/s.
    static float ReboundFor(float impact);
    static float ShakeFor(float impact);

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const ty::Collision& contact) override;

private:
    glm::vec3 velocity_{0.0f};  // before the last step (see TruckSounds)
    float sinceHit_ = kSettleSeconds;
    float lastImpact_ = 0.0f;
};
