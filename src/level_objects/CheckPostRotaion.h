#pragma once
// A barrier arm on its pivot: swings between 90 and 180 degrees about the pivot's local x axis,
// rests StayTime seconds at each end, and yields for 3 seconds when something hits it (its
// collider is off, the arm frozen where it was).
#include "platform/core/Component.h"

namespace ty {
template <class T>
class ClassBuilder;
}

class CheckPostRotaion : public ty::Component {
public:
    // Rest at each end of the swing, seconds.
    float StayTime = 2.0f;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const ty::Collision& collision) override;

    float angle() const { return rotaionAngle; }
    bool frozen() const { return StopRotation; }
    bool rising() const { return IsClockwise; }

private:
    friend class ty::ClassBuilder<CheckPostRotaion>;
    void StartRotaionAgain();

    float rotaionAngle = 90.0f;
    float rotaionSpeed = 11.0f;
    float timeDelay = 2.0f;
    bool IsClockwise = true;
    bool StopRotation = false;
};
