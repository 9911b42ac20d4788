/*
 * Start moves the marker to the obstacle's starting position, and FixedUpdate then sends the body
 * to TargetAt's point around it. The path depends on the clock and not on the previous position,
 * so errors do not build up.
 */
#include "level_objects/LeftRightMove.h"

#include <cmath>

#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

void LeftRightMove::Start() {
    startPos->SetPosition(transform().position());
    WoodRigidBody = gameObject().GetComponent<ty::Rigidbody>();
}

glm::vec3 LeftRightMove::TargetAt(float t, float dt) const {
    const glm::vec3 c = startPos->position();
    // With delta 1.5 and Xspeed 2, t = 0.785 gives sin(1.57), about 1, so x is 1.5 units off
    // centre.
    const glm::vec3 wave{delta * std::sin(t * Xspeed), delta * std::sin(t * Yspeed),
                         delta * std::sin(t * Zspeed)};
    return c + wave + transform().right() * dt;
}

void LeftRightMove::FixedUpdate() {
    const glm::vec3 target = TargetAt(ty::Time::time(), ty::Time::deltaTime());
    if (WoodRigidBody) WoodRigidBody->MovePosition(target);
}

TY_REFLECT(LeftRightMove) {
    r.Field("WoodRigidBody", &LeftRightMove::WoodRigidBody);
    r.Field("delta", &LeftRightMove::delta);
    r.Field("Xspeed", &LeftRightMove::Xspeed);
    r.Field("Yspeed", &LeftRightMove::Yspeed);
    r.Field("Zspeed", &LeftRightMove::Zspeed);
    r.Field("startPos", &LeftRightMove::startPos);
}
