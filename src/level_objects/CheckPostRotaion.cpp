/*
 * Swings the arm from a stored angle: each Update writes the current angle to the transform, then
 * advances it for the next frame. IsClockwise picks the phase, and timeDelay, a point on the game
 * clock and not a duration, holds both phases until it has passed. A collision freezes the angle
 * through StopRotation until the invoked StartRotaionAgain lifts it.
 */
#include "level_objects/CheckPostRotaion.h"

#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

void CheckPostRotaion::Start() {
    IsClockwise = true;
    StopRotation = false;
}

void CheckPostRotaion::Update() {
    const float now = ty::Time::time();
    if (now <= timeDelay) return;
    const float step = rotaionSpeed * ty::Time::deltaTime();
    if (IsClockwise && !StopRotation) {
        // At 11 degrees per second the 90-degree climb takes about 8.2 seconds. In the turning
        // frame the += here and the -= below cancel, so rotaionAngle keeps the value it reached.
        if (rotaionAngle >= 180.0f) {
            timeDelay = now + StayTime;
            IsClockwise = false;
        }
        transform().SetLocalEulerAngles({rotaionAngle, 0.0f, 0.0f});
        rotaionAngle += step;
    }
    // Deliberately not an else: in the frame the top is reached both phases run.
    if (!IsClockwise && !StopRotation) {
        if (rotaionAngle <= 90.0f) {
            timeDelay = now + StayTime;
            IsClockwise = true;
        }
        transform().SetLocalEulerAngles({rotaionAngle, 0.0f, 0.0f});
        rotaionAngle -= step;
    }
}

void CheckPostRotaion::OnCollisionEnter(const ty::Collision&) {
    if (auto* c = gameObject().GetComponent<ty::Collider>()) c->SetEnabled(false);
    StopRotation = true;
    TY_INVOKE(StartRotaionAgain, 3.0f);
}

void CheckPostRotaion::StartRotaionAgain() {
    ty::Log::Info("collision exit");
    if (auto* c = gameObject().GetComponent<ty::Collider>()) c->SetEnabled(true);
    StopRotation = false;
}

TY_REFLECT(CheckPostRotaion) {
    r.Field("StayTime", &CheckPostRotaion::StayTime);
    r.Field("rotaionAngle", &CheckPostRotaion::rotaionAngle);
    r.Field("rotaionSpeed", &CheckPostRotaion::rotaionSpeed);
    r.Field("timeDelay", &CheckPostRotaion::timeDelay);
    r.Field("IsClockwise", &CheckPostRotaion::IsClockwise);
    r.Field("StopRotation", &CheckPostRotaion::StopRotation);
}
