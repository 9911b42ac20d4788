#pragma once
// What the level scene connects beyond the level controller's own operations: the gear selector
// puts the driven truck in forward or reverse gear, the engine button starts and stops its
// engine (and its sound), R or a held pedal against the gear at a standstill moves the gear
// selector, Escape or the gamepad's start button pauses and resumes, E works the
// engine button, and the steering wheel's screen circle follows the layout.
#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"

namespace ty {
class AudioSource;
class FocusNavigator;
class Text;
class MobileControls;
class TruckController;
}  // namespace ty

class GameManager;

class LevelSceneLinks : public ty::Component {
public:
    ty::Ref<ty::GameObject> wheelArea;
    ty::Ref<ty::AudioSource> engineSound;
    // Enabled while the pause, fail or complete screen is up.
    ty::Ref<ty::FocusNavigator> navigator;
    ty::Ref<ty::Text> speedText;

    // Below this speed, held this long, the pedal against the gear flips it.
    static constexpr float kStandstillKmh = 0.5f;
    static constexpr float kStandstillSeconds = 0.3f;

    void Awake() override;
    void Update() override;

private:
    void GearFromKeys(GameManager& gm, ty::TruckController& truck);
    void SelectGear(GameManager& gm, bool reverse);
    float standstill_ = 0.0f;

    void FollowWheelLayout(ty::MobileControls& controls);
};
