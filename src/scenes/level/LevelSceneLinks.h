#pragma once
// What the level scene connects beyond the level controller's own operations: the gear selector
// puts the driven truck in forward or reverse gear, the engine button starts and stops its
// engine (and its sound), Escape or the gamepad's start button pauses and resumes, E works the
// engine button, and the steering wheel's screen circle follows the layout.
#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"

namespace ty {
class AudioSource;
class MobileControls;
}  // namespace ty

class LevelSceneLinks : public ty::Component {
public:
    ty::Ref<ty::GameObject> wheelArea;
    ty::Ref<ty::AudioSource> engineSound;

    void Update() override;

private:
    void FollowWheelLayout(ty::MobileControls& controls);
};
