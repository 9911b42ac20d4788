#include "replay/AttemptPlayer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "level_play/GameManager.h"
#include "level_play/LevelRun.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/TruckController.h"
#include "replay/AttemptRecorder.h"
#include "replay/ReplaySession.h"

namespace replay {

namespace {
// Frames run in one shown frame at most, so a long recorded pause cannot stall the window.
constexpr int kFramesPerShownFrame = 600;
}  // namespace

void AttemptPlayer::Awake() {
    instance = this;
    LevelRun::current().SetReplaying(true);
    speed_ = Session::speed();
}

void AttemptPlayer::OnDestroy() {
    if (!finished_) LevelRun::current().SetReplaying(false);
}

void AttemptPlayer::Play(Attempt a, bool quitWhenDone) {
    attempt_ = std::move(a);
    quitWhenDone_ = quitWhenDone;
    ty::Log::Info("replay: playing " + OutcomeLine(attempt_));
}

float AttemptPlayer::progress() const {
    return attempt_.frames.empty() ? 1.0f : static_cast<float>(frame_) / static_cast<float>(attempt_.frames.size());
}

void AttemptPlayer::Skip() {
    if (!finished_) skipping_ = true;
}

void AttemptPlayer::ToggleSpeed() {
    speed_ = speed_ == 1 ? 2 : 1;
    Session::SetSpeed(speed_);
}

// The HUD stays away while the replay runs (a revive brings it back).
void AttemptPlayer::Update() {
    if (finished_) return;
    if (GameManager* gm = GameManager::Instance.TryGet(); gm && gm->gamePlayPanel->activeSelf())
        gm->gamePlayPanel->SetActive(false);
}

void AttemptPlayer::FixedUpdate() {
    GameManager* gm = GameManager::Instance.TryGet();
    if (finished_ || !gm) return;
    ty::TruckController* truck = DrivenController(*gm);
    if (!truck) return;
    while (revive_ < attempt_.revivesBeforeStep.size() && attempt_.revivesBeforeStep[revive_] <= step_) {
        ++revive_;
        lostBefore_ += LevelRun::current().livesLost();
        gm->Revive();
    }
    if (step_ >= attempt_.steps.size()) {
        truck->replacementInput = ty::VehicleInput{0.0f, 1.0f, 0.0f, false};
        return;
    }
    const StepRecord& s = attempt_.steps[step_++];
    truck->replacementInput = ty::VehicleInput{s.throttle, s.brake, s.steer, s.handbrake};
    // Through the HUD's selector and switch, so the rear view, the engine sound and the scene
    // links follow as they did.
    const float gear = s.reverse ? 1.0f : 0.0f;
    if (gm->gearScrollbar->value() != gear) gm->gearScrollbar->SetValue(gear);
    if (gm->IsEngineRunning != s.engineOn) gm->TurnEngineOnandOff();
    truck->SetGear(s.reverse ? ty::Gear::Reverse : ty::Gear::Forward);
    truck->SetEngineRunning(s.engineOn);
    maxDeviation_ = std::max(maxDeviation_, glm::distance(truck->transform().position(), s.position));
}

void AttemptPlayer::RunFrames(ty::Engine& engine, float wallDt, bool headless) {
    // A check of a replay file (--replay, headless) runs it as fast as it goes.
    const bool all = skipping_ || (headless && quitWhenDone_);
    if (!all) budget_ += static_cast<double>(wallDt) * speed_;
    int ran = 0;
    // Whether frame `i` still runs in this shown frame, `ran` frames having run in it.
    const auto due = [&](size_t i, int ranSoFar) {
        if (i >= attempt_.frames.size()) return false;
        const FrameRecord& f = attempt_.frames[i];
        return all || (static_cast<double>(f.dt) * f.timeScale <= budget_ && ranSoFar < kFramesPerShownFrame);
    };
    while (!finished_ && due(frame_, ran)) {
        const FrameRecord f = attempt_.frames[frame_];
        budget_ = std::max(0.0, budget_ - static_cast<double>(f.dt) * f.timeScale);
        // Only the last frame of a shown frame is drawn.
        const bool more = due(frame_ + 1, ran + 1);
        ty::Time::SetTimeScale(f.timeScale);
        ++frame_;
        ++ran;
        engine.Frame(f.dt, !more);
        if (!instance || instance.Get() != this) return;  // the scene went (home from a screen)
    }
    if (frame_ >= attempt_.frames.size() && !finished_) {
        Finish();
        if (!headless) engine.Frame(0.0f);
        return;
    }
    // Nothing due yet: the last picture stays; do not spin.
    if (ran == 0 && !headless) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void AttemptPlayer::Finish() {
    finished_ = true;
    LevelRun::current().SetReplaying(false);
    GameManager* gm = GameManager::Instance.TryGet();
    ReplayResult r;
    r.finished = true;
    r.maxDeviation = maxDeviation_;
    r.replayed = attempt_;
    const LevelRun& run = LevelRun::current();
    r.replayed.outcome = run.won() ? Outcome::Won : run.failed() ? Outcome::Failed : Outcome::None;
    r.replayed.livesLost = lostBefore_ + run.livesLost();
    r.replayed.seconds = ty::Time::time();
    if (gm)
        if (ty::TruckController* truck = DrivenController(*gm)) {
            truck->replacementInput.reset();
            r.finalPosition = truck->transform().position();
        }
    const bool sameRun = gm && gm->currentLevelNumber == attempt_.level && gm->currentTruckIndex == attempt_.truck;
    r.matched = sameRun && r.replayed.outcome == attempt_.outcome && r.replayed.livesLost == attempt_.livesLost &&
                maxDeviation_ <= kDivergedMetres && step_ == attempt_.steps.size();
    ty::Log::Info("replay: " + std::string(r.matched ? "ended as recorded: " : "diverged: ") +
                  OutcomeLine(r.replayed) + " (recorded: " + OutcomeLine(attempt_) + ")");
    Session::SetResult(r);
    if (quitWhenDone_) {
        ty::Engine::Current().RequestQuit();
        return;
    }
    if (gm) ShowOutcomeScreen(*gm);
    // A fail screen's revive carries the attempt on.
    if (attempt_.outcome == Outcome::Failed)
        gameObject().AddComponent<AttemptRecorder>().Continue(attempt_, lostBefore_, true);
}

// The screen the attempt ended on, as the level controller showed it, without its payout, ads,
// analytics or haptics.
void AttemptPlayer::ShowOutcomeScreen(GameManager& gm) {
    gm.AppLyBrake(true);
    if (attempt_.outcome == Outcome::Won) {
        for (auto& cam : gm.allCams) cam->gameObject().SetActive(false);
        gm.levelCompleteCam->SetEnabled(true);
        gm.gamePlayPanel->SetActive(false);
        gm.ShowCompleteScreen();
    } else if (attempt_.outcome == Outcome::Failed) {
        gm.gamePlayPanel->SetActive(true);
        gm.ShowFailScreen();
    }
}

}  // namespace replay

using replay::AttemptPlayer;
TY_REFLECT(AttemptPlayer) {
    r.Instance(&AttemptPlayer::instance);
    r.Op("Skip", &AttemptPlayer::Skip);
    r.Op("ToggleSpeed", &AttemptPlayer::ToggleSpeed);
}
