#include "scenes/level/LevelSceneLinks.h"

#include <algorithm>
#include <cmath>

#include "frontend/TutorialScript.h"
#include "level_play/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/window/AppFocus.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/TruckController.h"

void LevelSceneLinks::Update() {
    if (!GameManager::Instance) return;
    GameManager& gm = *GameManager::Instance;
    ty::TruckController* truck = nullptr;
    if (gm.currentTruckIndex >= 0 && static_cast<size_t>(gm.currentTruckIndex) < gm.allTrucks.size())
        if (ty::GameObject* t = gm.allTrucks[static_cast<size_t>(gm.currentTruckIndex)].TryGet())
            truck = t->GetComponent<ty::TruckController>();
    if (truck) {
        truck->SetGear(gm.gearScrollbar->value() > 0.5f ? ty::Gear::Reverse : ty::Gear::Forward);
        truck->SetEngineRunning(gm.IsEngineRunning);
    }

    bool driving = gm.gamePlayPanel->activeInHierarchy() && !GameManager::IsLevelFail &&
                   !GameManager::IsLevelComplete && !gm.loadingPanel->activeSelf();
    TutorialScript* tutorial = TutorialScript::instance.TryGet();
    if (ty::Input::GetKeyDown("Escape") || ty::Input::GetButtonDown("start")) {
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
    if (ty::Input::GetKeyDown("E") && driving && !gm.pausePanel->activeSelf()) {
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

    if (engineSound) {
        bool on = gm.start_engine->activeInHierarchy();
        if (on && !engineSound->isPlaying()) engineSound->Play();
        if (on && truck) {
            float top = std::max(1.0f, truck->tuning().topSpeedKmh);
            engineSound->SetPitch(0.8f + 1.2f * std::min(1.0f, std::fabs(truck->speedKmh()) / top));
        }
    }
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
}
