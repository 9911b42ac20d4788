/*
 * Reads the clocks from the current engine and keeps no state here. Without a current engine the
 * getters return neutral defaults and the two mutating calls do nothing. While a fixed step runs,
 * time() and deltaTime() switch to the fixed clock; the unscaled and smoothed getters do not.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineInternals.h"

namespace ty {

namespace {
Engine::Internals* In() { return Engine::HasCurrent() ? &Engine::Current().internals() : nullptr; }
}  // namespace

float Time::time() {
    auto* in = In();
    if (!in) return 0.0f;
    return static_cast<float>(in->inFixedStep ? in->fixedTime : in->time);
}
float Time::deltaTime() {
    auto* in = In();
    if (!in) return 0.0f;
    return in->inFixedStep ? fixedDeltaTime() : in->deltaTime;
}
float Time::smoothDeltaTime() { auto* in = In(); return in ? in->smoothDeltaTime : 0.0f; }
float Time::unscaledTime() { auto* in = In(); return in ? static_cast<float>(in->unscaledTime) : 0.0f; }
float Time::unscaledDeltaTime() { auto* in = In(); return in ? in->unscaledDeltaTime : 0.0f; }
float Time::timeScale() { auto* in = In(); return in ? in->timeScale : 1.0f; }

void Time::SetTimeScale(float s) {
    auto* in = In();
    if (!in) return;
    // Zero would freeze the clocks that pause screens still animate with; NaN counts as zero.
    in->timeScale = s > 0.0f ? s : 0.001f;
}

// Comes from the engine's config, so changing the time scale leaves it as it is.
float Time::fixedDeltaTime() {
    return Engine::HasCurrent() ? Engine::Current().config().fixedDeltaTime : 1.0f / 60.0f;
}
float Time::fixedTime() { auto* in = In(); return in ? static_cast<float>(in->fixedTime) : 0.0f; }
long long Time::frameCount() { auto* in = In(); return in ? in->frameCount : 0; }
bool Time::inFixedTimeStep() { auto* in = In(); return in && in->inFixedStep; }

void Time::RestartGameClock() {
    auto* in = In();
    if (!in || in->inFixedStep) return;
    // Needs the old time, so it must precede the zeroing: at time 10, a call due at 12 moves to 2.
    in->scheduler.ShiftScaled(-in->time);
    in->time = 0.0;
    in->fixedTime = 0.0;
    in->accumulator = 0.0;
}

}  // namespace ty
