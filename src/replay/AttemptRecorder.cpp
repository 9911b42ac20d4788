/*
 * Builds an attempt while the level runs. Session::RunFrame calls BeforeFrame and AfterFrame
 * around each engine frame; the fixed steps in between add the inputs and poses, and AfterFrame
 * reads the game's win and fail flags. Once closed_ is set, by a win or by an overflow, nothing
 * more is recorded until Continue opens the recorder again.
 */
#include "replay/AttemptRecorder.h"

#include "level_play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/vehicle/TruckController.h"
#include "replay/AttemptFile.h"
#include "replay/ReplaySession.h"

namespace replay {

ty::TruckController* DrivenController(GameManager& gm) {
    // A negative index turns into a huge one here, fails the size test and gives nullptr.
    const size_t i = static_cast<size_t>(gm.currentTruckIndex);
    ty::GameObject* truck = i < gm.allTrucks.size() ? gm.allTrucks[i].TryGet() : nullptr;
    return truck && truck->activeInHierarchy() ? truck->GetComponent<ty::TruckController>() : nullptr;
}

void AttemptRecorder::Awake() { instance = this; }

void AttemptRecorder::Continue(const Attempt& played, int livesLostBefore, bool failed) {
    attempt_ = played;
    attempt_.outcome = Outcome::None;
    // Marked as started so that AfterFrame keeps the level and truck of the replayed attempt.
    started_ = true;
    closed_ = false;
    failed_ = failed;
    lostBefore_ = livesLostBefore;
}

void AttemptRecorder::BeforeFrame(float dt, float timeScale) {
    if (closed_) return;
    if (attempt_.frames.size() >= kMaxFrames) return Overflow();
    attempt_.frames.push_back({dt, timeScale});
}

// A cut recording would not play back as it happened: the attempt is dropped.
void AttemptRecorder::Overflow() {
    closed_ = true;
    ty::Log::Warning("replay: this attempt is longer than a replay may be; it is not kept");
}

void AttemptRecorder::FixedUpdate() {
    GameManager* gm = GameManager::Instance.TryGet();
    if (closed_ || !gm || attempt_.frames.empty()) return;
    // Must come before the push: with 120 steps recorded, the revive gets index 120, the step
    // about to be added.
    NoteRevive(*gm);
    ty::TruckController* truck = DrivenController(*gm);
    if (!truck) return;
    if (attempt_.steps.size() >= kMaxSteps) return Overflow();
    const ty::VehicleInput& in = truck->lastInput();
    StepRecord s;
    s.throttle = in.throttle;
    s.brake = in.brake;
    s.steer = in.steer;
    s.handbrake = in.handbrake;
    s.reverse = truck->gear() == ty::Gear::Reverse;
    s.engineOn = truck->isEngineRunning();
    s.position = truck->transform().position();
    s.rotation = truck->transform().rotation();
    attempt_.steps.push_back(s);
}

void AttemptRecorder::NoteRevive(GameManager& gm) {
    // Both FixedUpdate and AfterFrame call this; clearing failed_ makes whichever notices the
    // revive first the only one to record it.
    if (!failed_ || GameManager::IsLevelFail) return;
    failed_ = false;
    // A counter back at zero no longer holds the earlier losses, so 3 are carried over: one more
    // loss then gives 3 + 1 = 4. A counter that is not zero is added later as it stands.
    lostBefore_ += gm.timesFailed == 0 ? 3 : 0;
    attempt_.revivesBeforeStep.push_back(static_cast<uint32_t>(attempt_.steps.size()));
}

void AttemptRecorder::AfterFrame() {
    GameManager* gm = GameManager::Instance.TryGet();
    if (closed_ || !gm || attempt_.frames.empty()) return;
    if (!started_) {
        started_ = true;
        attempt_.level = gm->currentLevelNumber;
        attempt_.truck = gm->currentTruckIndex;
    }
    NoteRevive(*gm);
    if (GameManager::IsLevelComplete) {
        Close(*gm);
    } else if (GameManager::IsLevelFail && !failed_) {
        // Set so that a fail screen left open does not save the attempt again every frame. The
        // outcome goes on a copy, because attempt_ may still go on to a win.
        failed_ = true;
        Attempt upToFail = attempt_;
        upToFail.outcome = Outcome::Failed;
        upToFail.livesLost = lostBefore_ + gm->timesFailed;
        upToFail.seconds = ty::Time::time();
        Session::SetLast(upToFail);
    }
}

void AttemptRecorder::Close(GameManager& gm) {
    closed_ = true;
    attempt_.outcome = Outcome::Won;
    attempt_.livesLost = lostBefore_ + gm.timesFailed;
    attempt_.seconds = ty::Time::time();
    Session::SetLast(attempt_);
    Session::OfferBest(attempt_);
}

}  // namespace replay

using replay::AttemptRecorder;
TY_REFLECT(AttemptRecorder) { r.Instance(&AttemptRecorder::instance); }
