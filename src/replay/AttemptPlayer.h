#pragma once
// Plays an attempt back in the level scene it was put in (a scene loaded for the replay): the
// recorded frames run with their own length and time scale, paced to the wall clock at 1× or 2×
// (headless: as fast as they go), and at every fixed step the truck gets the recorded input,
// gear and engine state, and its pose is checked against the recorded one. A revive comes back
// at its step. At the end (or on Skip, which runs the rest at once) the screen of the attempt's
// outcome is shown again, without any payout, and a fail screen's revive goes on recording.
#include "platform/core/Component.h"
#include "replay/Attempt.h"

namespace ty {
class Engine;
}

class GameManager;

namespace replay {

class AttemptPlayer : public ty::Component {
public:
    static inline ty::Ref<AttemptPlayer> instance;

    // Above this distance from a recorded pose the replay has gone its own way.
    static constexpr float kDivergedMetres = 0.01f;

    void Play(Attempt a, bool quitWhenDone);
    void Skip();         // the rest at once, then the screen
    void ToggleSpeed();  // 1× <-> 2×
    int speed() const { return speed_; }
    bool finished() const { return finished_; }
    float progress() const;  // 0..1 of the frames

    // Runs the recorded frames that are due after `wallDt` of wall time.
    void RunFrames(ty::Engine& engine, float wallDt, bool headless);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // Before the truck's controller reads its input.
    int ExecutionOrder() const override { return -200; }

private:
    void Finish();
    void ShowOutcomeScreen(GameManager& gm);
    Attempt attempt_;
    size_t frame_ = 0;
    size_t step_ = 0;
    size_t revive_ = 0;
    int lostBefore_ = 0;
    double budget_ = 0.0;
    int speed_ = 1;
    bool skipping_ = false;
    bool finished_ = false;
    bool quitWhenDone_ = false;
    float maxDeviation_ = 0.0f;
};

}  // namespace replay
