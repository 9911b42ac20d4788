/*
 * Keeps the one current attempt and moves it between phases as play calls in. The level number,
 * phase, lives and hold live in that single object, and Begin must run first so that recording
 * uses the right level. RunFlag is a thin front: its reads and writes switch on the flag's kind
 * and end up in the same object.
 */
#include "level_play/LevelRun.h"

#include "progress/Progress.h"

LevelRun& LevelRun::current() {
    static LevelRun run;
    return run;
}

void LevelRun::Begin(int level) {
    level_ = level;
    phase_ = RunPhase::Driving;
    livesLost_ = 0;
    held_ = false;
}

int LevelRun::LoseLife() {
    livesLost_ += 1;
    if (livesLost_ >= kLives) phase_ = RunPhase::Failed;
    return livesLost_;
}

void LevelRun::Win() { phase_ = RunPhase::Won; }

void LevelRun::Fail() { phase_ = RunPhase::Failed; }

// The lives reset in whatever phase this is called, but only a failed run goes back to Driving; a
// won or paused run keeps its phase.
void LevelRun::Revive() {
    livesLost_ = 0;
    if (failed()) phase_ = RunPhase::Driving;
}

void LevelRun::Pause() {
    if (phase_ == RunPhase::Driving) phase_ = RunPhase::Paused;
}

void LevelRun::Resume() {
    if (phase_ == RunPhase::Paused) phase_ = RunPhase::Driving;
}

void LevelRun::SetOutcome(RunPhase outcome, bool on) {
    if (on) {
        phase_ = outcome;
    } else if (phase_ == outcome) {
        phase_ = RunPhase::Driving;
    }
}

// The phase is not checked here, so call it only after a win; winning level 4 opens everything up
// to 5.
void LevelRun::RecordUnlock() const {
    if (!replaying_) progress::Progress::UnlockUpTo(level_ + 1);
}

void LevelRun::RecordStars() const {
    if (!replaying_) progress::Progress::OfferStars(level_, stars());
}

bool LevelRun::ChooseNextLevel() {
    if (level_ > progress::Progress::Unlocked()) return false;
    level_ += 1;
    progress::Progress::ChooseLevel(level_);
    return true;
}

void LevelRun::ChooseLevel(int level) { progress::Progress::ChooseLevel(level); }

RunFlag::operator bool() const {
    const LevelRun& run = LevelRun::current();
    switch (kind) {
        case Kind::Won: return run.won();
        case Kind::Failed: return run.failed();
        case Kind::Replaying: return run.replaying();
        case Kind::Held: return run.held();
    }
    return false;
}

RunFlag& RunFlag::operator=(bool on) {
    LevelRun& run = LevelRun::current();
    switch (kind) {
        case Kind::Won: run.SetOutcome(RunPhase::Won, on); break;
        case Kind::Failed: run.SetOutcome(RunPhase::Failed, on); break;
        case Kind::Replaying: run.SetReplaying(on); break;
        case Kind::Held: run.SetHeld(on); break;
    }
    return *this;
}
