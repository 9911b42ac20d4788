#pragma once
// What the level scene connects beyond the level controller's own operations: the gear selector
// puts the driven truck in forward or reverse gear, the engine button starts and stops its
// engine (and its sound), R or a pedal pressed at a standstill against the gear and held moves
// the gear selector, Escape or the gamepad's start button pauses and resumes (Escape or B on the
// fail and complete screens restarts the level), E works the
// engine button, the steering wheel's screen circle follows the layout, and the rear view's
// camera draws only while the driving HUD (its frame) is shown: not over the win celebration,
// the end screens or a replay.
//
// Replays: every load of the level scene restarts the game clock, so movers, barrier arms and
// the forklift start from the same state each time; then the attempt is recorded, or, when a
// replay waits for this load, played back (Escape or B skips it, the replay bar shows its
// controls). The best attempt of the level drives along as a ghost while "ty.ghost" is on.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "scenes/level/StandstillShift.h"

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
    // The bar shown while a replay plays, and the caption of its speed toggle.
    ty::Ref<ty::GameObject> replayBar;
    ty::Ref<ty::Text> replaySpeedText;
    // The REPLAY buttons of the complete and fail screens (shown when there is an attempt).
    std::vector<ty::Ref<ty::GameObject>> replayButtons;

    // The REPLAY button: plays the last attempt in a fresh load of the level scene.
    void ReplayAttempt();
    void SkipReplay();
    void ToggleReplaySpeed();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void GearFromKeys(GameManager& gm, ty::TruckController& truck);
    void SelectGear(GameManager& gm, bool reverse);
    StandstillShift shift_;

    void FollowWheelLayout(ty::MobileControls& controls);
    void AddGhost(GameManager& gm);
    bool UpdateReplay();
};
