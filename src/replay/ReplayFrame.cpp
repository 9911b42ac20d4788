/*
 * Chooses between replaying and running a live frame; a finished player no longer counts, so live
 * frames resume.
 */
#include "replay/ReplayFrame.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "replay/AttemptPlayer.h"
#include "replay/AttemptRecorder.h"

namespace replay {

void RunFrame(ty::Engine& engine, float dt, bool headless) {
    if (AttemptPlayer* player = AttemptPlayer::instance.TryGet(); player && !player->finished()) {
        player->RunFrames(engine, dt, headless);
        return;
    }
    if (AttemptRecorder* r = AttemptRecorder::instance.TryGet()) r->BeforeFrame(dt, ty::Time::timeScale());
    engine.Frame(dt);
    // Looked up again, because the frame may have loaded another scene and taken the first
    // recorder with it.
    if (AttemptRecorder* r = AttemptRecorder::instance.TryGet()) r->AfterFrame();
}

}  // namespace replay
