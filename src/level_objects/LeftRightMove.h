#pragma once
// An obstacle that oscillates along sine curves about a fixed centre marker, moved as a physics
// body every physics step so that it pushes what it meets.
#include "platform/core/Component.h"

namespace ty {
class Rigidbody;
}

class LeftRightMove : public ty::Component {
public:
    // Found at the first frame: the body of this same object (none when it has none).
    ty::Ref<ty::Rigidbody> WoodRigidBody;
    float delta = 1.5f;   // amplitude of each sine, units
    float Xspeed = 0.0f;  // angular frequencies along world x, y, z, radians per second
    float Yspeed = 0.0f;
    float Zspeed = 0.0f;
    // Centre of the oscillation: a marker outside this object's hierarchy.
    ty::Ref<ty::Transform> startPos;

    void Start() override;
    void FixedUpdate() override;

    // Where the step at clock t with step length dt sends the obstacle (what FixedUpdate moves
    // it to); also lets others predict its path.
    glm::vec3 TargetAt(float t, float dt) const;
};
