#pragma once
// Records the attempt of the level scene it lives in, from the scene's first frame: every frame's
// length and time scale, and at every fixed step what the driven truck's controller used with
// the truck's pose. A win closes the attempt (it becomes the last attempt and, when it beats the
// kept one, the level's best); a fail makes the attempt up to that moment the last one and goes
// on recording, so a revive continues it.
#include "platform/core/Component.h"
#include "replay/Attempt.h"

class GameManager;

namespace ty {
class TruckController;
}

namespace replay {

class AttemptRecorder : public ty::Component {
public:
    static inline ty::Ref<AttemptRecorder> instance;

    // Goes on from an attempt that was just replayed to its end (the fail screen's revive).
    void Continue(const Attempt& played, int livesLostBefore, bool failed);

    void BeforeFrame(float dt, float timeScale);
    void AfterFrame();
    const Attempt& attempt() const { return attempt_; }
    bool closed() const { return closed_; }

    void Awake() override;
    void FixedUpdate() override;
    // After the truck's controller has taken its input for the step.
    int ExecutionOrder() const override { return 100; }

private:
    void NoteRevive(GameManager& gm);
    void Close(GameManager& gm);
    void Overflow();
    Attempt attempt_;
    bool started_ = false;
    bool closed_ = false;
    bool failed_ = false;
    int lostBefore_ = 0;  // lives lost before the last revive
};

// The driven truck's controller, or nullptr.
ty::TruckController* DrivenController(GameManager& gm);

}  // namespace replay
