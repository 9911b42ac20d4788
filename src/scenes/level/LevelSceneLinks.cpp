#include "scenes/level/LevelSceneLinks.h"

#include <algorithm>
#include <cmath>

#include "frontend/TutorialScript.h"
#include "level_play/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/window/AppFocus.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/TruckController.h"
#include "scenes/level/LevelLookup.h"

// A level left from the pause or fail screen leaves the clock at the paused scale. The new
// level's first frame must run at full scale, or every mover timed in it (the forklift's first
// leg) starts a thousand times too short.
void LevelSceneLinks::Awake() { ty::Time::SetTimeScale(1.0f); }

void LevelSceneLinks::Update() {
    if (!GameManager::Instance) return;
    GameManager& gm = *GameManager::Instance;
    ty::TruckController* truck = nullptr;
    if (ty::GameObject* t = scenes::level::DrivenTruck(gm)) truck = t->GetComponent<ty::TruckController>();
    bool driving = gm.gamePlayPanel->activeInHierarchy() && !GameManager::IsLevelFail &&
                   !GameManager::IsLevelComplete && !gm.loadingPanel->activeSelf();
    if (truck) {
        truck->devicePedalsFollowGear = true;
        if (driving && !gm.pausePanel->activeSelf()) GearFromKeys(gm, *truck);
        else standstill_ = 0.0f;
        truck->SetGear(gm.gearScrollbar->value() > 0.5f ? ty::Gear::Reverse : ty::Gear::Forward);
        truck->SetEngineRunning(gm.IsEngineRunning);
    }

    TutorialScript* tutorial = TutorialScript::instance.TryGet();
    const bool screenUp = gm.pausePanel->activeSelf() || gm.levelFailPanel->activeInHierarchy() ||
                          gm.levelCompletePanel->activeInHierarchy();
    if (ty::FocusNavigator* nav = navigator.TryGet(); nav && nav->enabled() != screenUp) nav->SetEnabled(screenUp);
    if (ty::Input::GetButtonDown("b") && gm.pausePanel->activeSelf()) {
        gm.Resume();  // back, from the pause screen, is to the road
    } else if (ty::Input::GetKeyDown("Escape") || ty::Input::GetButtonDown("start")) {
        if (gm.pausePanel->activeSelf()) {
            gm.Resume();
        } else if (driving) {
            gm.Pause();
            // As the pause button does: the tutorial's last ring is answered.
            if (tutorial) tutorial->OnBtnClickHidePanel();
        }
    }
    // A window that loses focus mid-drive pauses, as a phone sent to the background does.
    if (!ty::AppFocus::hasFocus() && driving && !gm.pausePanel->activeSelf()) gm.Pause();
    if ((ty::Input::GetKeyDown("E") || ty::Input::GetButtonDown("y")) && driving && !gm.pausePanel->activeSelf()) {
        gm.TurnEngineOnandOff();
        if (tutorial && TutorialScript::count == 1) tutorial->OnStartButtonClicked();
    }
    // Gas from the keyboard or a trigger counts as using the ringed gas pedal; otherwise the
    // step stays open and the ring jumps onto the pause button the next time the pedal is touched,
    // even on another level.
    bool gasInput = ty::Input::GetKey("Up") || ty::Input::GetKey("W") || ty::Input::GetAxis("righttrigger") > 0.5f;
    if (tutorial && TutorialScript::count == 2 && gasInput && gm.IsEngineRunning && driving &&
        !gm.pausePanel->activeSelf())
        tutorial->ActivePauseButton();

    if (gm.mobileControls) FollowWheelLayout(*gm.mobileControls);
    if (ty::Text* speed = speedText.TryGet()) {
        const std::string text = std::to_string(truck ? static_cast<int>(std::lround(std::fabs(truck->speedKmh()))) : 0);
        if (speed->text != text) speed->text = text;
    }

    // The driven truck's TruckSounds sets the loop's pitch and volume.
    if (engineSound && gm.start_engine->activeInHierarchy() && !engineSound->isPlaying()) engineSound->Play();
}

// Keyboard and gamepad players reach reverse without the selector's handle: R flips the gear,
// and holding the pedal against the gear at a standstill flips it too. Both go through the
// selector, so its picture, the rear view and its log line follow as for a drag.
void LevelSceneLinks::GearFromKeys(GameManager& gm, ty::TruckController& truck) {
    const bool reverse = gm.gearScrollbar->value() > 0.5f;
    if (ty::Input::GetKeyDown("R") || ty::Input::GetButtonDown("x")) {
        SelectGear(gm, !reverse);
        return;
    }
    const ty::VehicleInput keys = truck.DeviceInput();
    const bool against = reverse ? keys.throttle > 0.5f : keys.brake > 0.5f;
    if (!against || std::fabs(truck.speedKmh()) >= kStandstillKmh) {
        standstill_ = 0.0f;
        return;
    }
    standstill_ += ty::Time::unscaledDeltaTime();
    if (standstill_ >= kStandstillSeconds) SelectGear(gm, !reverse);
}

void LevelSceneLinks::SelectGear(GameManager& gm, bool reverse) {
    standstill_ = 0.0f;
    gm.gearScrollbar->SetValue(reverse ? 1.0f : 0.0f);
    gm.PointerUPForGear();
    gm.OnGearSliderValueChange();
}

void LevelSceneLinks::FollowWheelLayout(ty::MobileControls& controls) {
    if (!wheelArea) return;
    ty::UiRect r = ty::RectTransform::ScreenRectOf(*wheelArea);
    controls.wheelCentre = r.center();
    controls.wheelRadius = std::min(r.width(), r.height()) * 0.5f;
}

TY_REFLECT(LevelSceneLinks) {
    r.Field("wheelArea", &LevelSceneLinks::wheelArea);
    r.Field("engineSound", &LevelSceneLinks::engineSound);
    r.Field("navigator", &LevelSceneLinks::navigator);
    r.Field("speedText", &LevelSceneLinks::speedText);
}
