/*
 * Chains three moves through completion callbacks, so in a normal run a leg starts only when the
 * one before has finished. leg_ records the progress and becomes 4 after the last.
 */
#include "level_objects/ForkLifter.h"

#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

void ForkLifter::Start() {
    leg_ = 1;
    // The third argument is the duration, fixed when the leg starts: a forkSpeed of 500 and a 0.02
    // second frame give a 10 second leg.
    ty::Tween::Move(transform(), targetPoint1->position(), forkSpeed * ty::Time::deltaTime())
        .OnComplete([this] { MoveTowardTaget2(); });
}

void ForkLifter::MoveTowardTaget2() {
    leg_ = 2;
    transform().SetRotation(targetPoint2->rotation());
    ty::Tween::Move(transform(), targetPoint2->position(), forkSpeed * ty::Time::deltaTime())
        .OnComplete([this] { MoveTowardTaget3(); });
}

void ForkLifter::MoveTowardTaget3() {
    leg_ = 3;
    transform().SetRotation(targetPoint3->rotation());
    ty::Tween::Move(transform(), targetPoint3->position(), forkSpeed * ty::Time::deltaTime())
        .OnComplete([this] { leg_ = 4; });
}

TY_REFLECT(ForkLifter) {
    r.Op("MoveTowardTaget2", &ForkLifter::MoveTowardTaget2);
    r.Op("MoveTowardTaget3", &ForkLifter::MoveTowardTaget3);
    r.Field("forkSpeed", &ForkLifter::forkSpeed);
    r.Field("targetPoint1", &ForkLifter::targetPoint1);
    r.Field("targetPoint2", &ForkLifter::targetPoint2);
    r.Field("targetPoint3", &ForkLifter::targetPoint3);
}
