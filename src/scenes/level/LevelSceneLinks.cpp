#include "scenes/level/LevelSceneLinks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ads/AdsManager.h"
#include "frontend/TutorialScript.h"
#include "level_play/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/window/AppFocus.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/TruckController.h"
#include "level_objects/WheelRotation.h"
#include "platform/render/MeshRenderer.h"
#include "progress/PrefKeys.h"
#include "replay/AttemptPlayer.h"
#include "replay/AttemptRecorder.h"
#include "replay/GhostTruck.h"
#include "replay/ReplaySession.h"
#include "scenes/content/TruckBuilder.h"
#include "scenes/content/TruckCatalog.h"
#include "scenes/level/LevelLookup.h"

namespace {
constexpr float kGhostAlpha = 0.35f;
}

// A level left from the pause or fail screen leaves the clock at the paused scale. The new
// level's first frame must run at full scale, or every mover timed in it (the forklift's first
// leg) starts a thousand times too short. The clock itself starts again from 0: the movers read
// it, and a replay needs them where they were when the attempt was recorded.
void LevelSceneLinks::Awake() {
    ty::Time::SetTimeScale(1.0f);
    ty::Time::RestartGameClock();
    if (std::optional<replay::Attempt> pending = replay::Session::TakePending())
        gameObject().AddComponent<replay::AttemptPlayer>().Play(std::move(*pending), replay::Session::quitWhenDone());
    else
        gameObject().AddComponent<replay::AttemptRecorder>();
}

void LevelSceneLinks::Start() {
    if (GameManager* gm = GameManager::Instance.TryGet(); gm && !GameManager::viewingReplay &&
                                                          keys::Read(keys::kGhostOn) != 0)
        AddGhost(*gm);
}

// The best attempt's truck as a see-through model (no body, collider, controller or sound).
void LevelSceneLinks::AddGhost(GameManager& gm) {
    std::optional<replay::Attempt> best = replay::Session::LoadBest(gm.currentLevelNumber);
    const auto& trucks = content::Trucks();
    if (!best || best->steps.empty() || static_cast<size_t>(best->truck) >= trucks.size()) return;
    content::BuiltTruck built = content::BuildTruck(gameObject().scene(), trucks[static_cast<size_t>(best->truck)], false);
    built.root->SetName("GhostTruck");
    for (auto* spin : built.root->GetComponentsInChildren<WheelRotation>(true)) spin->SetEnabled(false);
    for (auto* mesh : built.root->GetComponentsInChildren<ty::MeshRenderer>(true)) {
        mesh->material().transparent = true;
        mesh->material().color.a *= kGhostAlpha;
    }
    auto& ghost = built.root->AddComponent<replay::GhostTruck>();
    ghost.steps = std::move(best->steps);
    built.root->transform().SetPosition(ghost.steps.front().position);
    built.root->transform().SetRotation(ghost.steps.front().rotation);
}

void LevelSceneLinks::ReplayAttempt() {
    GameManager* gm = GameManager::Instance.TryGet();
    const replay::Attempt& last = replay::Session::last();
    if (!gm || last.empty() || last.level != gm->currentLevelNumber) return;
    replay::Session::SetPending(last);
    // A revive video asked for on the fail screen must not pay out into the viewing.
    if (AdsManager* ads = AdsManager::Instance.TryGet()) ads->Option = 0;
    gm->Restart();
}

void LevelSceneLinks::SkipReplay() {
    if (replay::AttemptPlayer* p = replay::AttemptPlayer::instance.TryGet()) p->Skip();
}

void LevelSceneLinks::ToggleReplaySpeed() {
    if (replay::AttemptPlayer* p = replay::AttemptPlayer::instance.TryGet()) p->ToggleSpeed();
}

// While a replay plays: its bar, Escape or B skips, and nothing of the drive's own keys. True
// while it plays.
bool LevelSceneLinks::UpdateReplay() {
    replay::AttemptPlayer* player = replay::AttemptPlayer::instance.TryGet();
    const bool playing = player && !player->finished();
    if (ty::GameObject* bar = replayBar.TryGet(); bar && bar->activeSelf() != playing) bar->SetActive(playing);
    GameManager* gm = GameManager::Instance.TryGet();
    const bool haveAttempt = gm && !replay::Session::last().empty() &&
                             replay::Session::last().level == gm->currentLevelNumber;
    for (auto& b : replayButtons)
        if (ty::GameObject* go = b.TryGet(); go && go->activeSelf() != haveAttempt) go->SetActive(haveAttempt);
    if (!playing) return false;
    if (ty::Text* t = replaySpeedText.TryGet()) {
        const std::string caption = player->speed() == 2 ? "2\u00d7" : "1\u00d7";
        if (t->text != caption) t->text = caption;
    }
    if (ty::Input::GetKeyDown("Escape") || ty::Input::GetButtonDown("b")) player->Skip();
    return true;
}

// Leaving the level (home, a reload) ends any drive: the menus let the screensaver run.
void LevelSceneLinks::OnDestroy() { ty::Application::AllowScreenSaver(true); }

void LevelSceneLinks::Update() {
    if (!GameManager::Instance) return;
    if (UpdateReplay()) return;
    GameManager& gm = *GameManager::Instance;
    ty::TruckController* truck = nullptr;
    if (ty::GameObject* t = scenes::level::DrivenTruck(gm)) truck = t->GetComponent<ty::TruckController>();
    bool driving = gm.gamePlayPanel->activeInHierarchy() && !GameManager::IsLevelFail &&
                   !GameManager::IsLevelComplete && !gm.loadingPanel->activeSelf();
    if (truck) {
        truck->devicePedalsFollowGear = true;
        if (driving && !gm.pausePanel->activeSelf()) GearFromKeys(gm, *truck);
        else shift_.Interrupt();
        truck->SetGear(gm.gearScrollbar->value() > 0.5f ? ty::Gear::Reverse : ty::Gear::Forward);
        truck->SetEngineRunning(gm.IsEngineRunning);
    }

    TutorialScript* tutorial = TutorialScript::instance.TryGet();
    const bool screenUp = gm.pausePanel->activeSelf() || gm.levelFailPanel->activeInHierarchy() ||
                          gm.levelCompletePanel->activeInHierarchy();
    if (ty::FocusNavigator* nav = navigator.TryGet(); nav && nav->enabled() != screenUp) nav->SetEnabled(screenUp);
    const bool back = ty::Input::GetKeyDown("Escape") || ty::Input::GetButtonDown("b");
    const bool endScreen = !gm.pausePanel->activeSelf() && !gm.loadingPanel->activeSelf() &&
                           (gm.levelFailPanel->activeInHierarchy() || gm.levelCompletePanel->activeInHierarchy());
    if (back && endScreen) {
        // Back from the fail or complete screen plays the level again: RESTART, the button beside
        // NEXT, the one both screens have; leaving for the menu stays a deliberate HOME.
        gm.Restart();
    } else if (ty::Input::GetButtonDown("b") && gm.pausePanel->activeSelf()) {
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
    if (!ty::AppFocus::hasFocus() && driving && !gm.pausePanel->activeSelf()) gm.PauseUnattended();
    // The screensaver may start on the pause, fail and complete screens, not during a drive.
    ty::Application::AllowScreenSaver(!(driving && !gm.pausePanel->activeSelf()));
    // So does the pad in the player's hands going away: its trigger would otherwise be let go
    // at speed with nobody steering.
    if (ty::Input::GamepadLostThisFrame() && driving && !gm.pausePanel->activeSelf()) gm.Pause();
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

// After the controller's every-frame gear update, which turns the rear camera on by the gear alone.
void LevelSceneLinks::LateUpdate() {
    GameManager* gm = GameManager::Instance.TryGet();
    if (!gm || gm->gamePlayPanel->activeInHierarchy()) return;
    const auto truck = static_cast<size_t>(gm->currentTruckIndex);
    if (truck < gm->reverseCam.size())
        if (ty::Camera* cam = gm->reverseCam[truck].TryGet(); cam && cam->enabled()) cam->SetEnabled(false);
}

// Keyboard and gamepad players reach reverse without the selector's handle: R flips the gear,
// and the pedal against the gear, pressed at a standstill and held, flips it too. Both go through
// the selector, so its picture, the rear view and its log line follow as for a drag.
void LevelSceneLinks::GearFromKeys(GameManager& gm, ty::TruckController& truck) {
    const bool reverse = gm.gearScrollbar->value() > 0.5f;
    if (ty::Input::GetKeyDown("R") || ty::Input::GetButtonDown("x")) {
        SelectGear(gm, !reverse);
        return;
    }
    const ty::VehicleInput keys = truck.DeviceInput();
    const bool against = reverse ? keys.throttle > 0.5f : keys.brake > 0.5f;
    if (shift_.Step(against, truck.speedKmh(), ty::Time::unscaledDeltaTime())) SelectGear(gm, !reverse);
}

void LevelSceneLinks::SelectGear(GameManager& gm, bool reverse) {
    shift_.Interrupt();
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
    r.Field("replayBar", &LevelSceneLinks::replayBar);
    r.Field("replaySpeedText", &LevelSceneLinks::replaySpeedText);
    r.Field("replayButtons", &LevelSceneLinks::replayButtons);
    r.Op("ReplayAttempt", &LevelSceneLinks::ReplayAttempt);
    r.Op("SkipReplay", &LevelSceneLinks::SkipReplay);
    r.Op("ToggleReplaySpeed", &LevelSceneLinks::ToggleReplaySpeed);
}
