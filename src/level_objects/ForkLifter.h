#pragma once
// Drives its object once along three points (a forklift crossing the yard): each leg is a tween
// lasting forkSpeed x the frame time of the frame it starts in; legs two and three first take
// their target's rotation.
#include "platform/core/Component.h"

class ForkLifter : public ty::Component {
public:
    float forkSpeed = 0.0f;
    ty::Ref<ty::Transform> targetPoint1;
    ty::Ref<ty::Transform> targetPoint2;
    ty::Ref<ty::Transform> targetPoint3;

    void Start() override;
    // Completion callbacks of the legs' moves.
    void MoveTowardTaget2();
    void MoveTowardTaget3();

    // 0 before the first leg, 1..3 while that leg runs or after it started, 4 once parked.
    int leg() const { return leg_; }

private:
    int leg_ = 0;
};
