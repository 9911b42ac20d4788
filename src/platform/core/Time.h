#pragma once
// The game clock, read through static functions as game code expects (Time::time(), ...).
// Scaled time drives delayed calls, routines, tweens and fixed steps; per-frame callbacks run
// every frame whatever the scale. Inside FixedUpdate and physics callbacks deltaTime() is the
// fixed step and time() the fixed-step clock.
namespace ty {

class Time {
public:
    static float time();               // scaled seconds since the program started
    static float deltaTime();          // scaled duration of this frame (or of the fixed step)
    static float smoothDeltaTime();    // smoothed deltaTime
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // 0 is refused (the game pauses with 0.001); negative values are clamped to 0.001 too.
    static void SetTimeScale(float s);
    static float fixedDeltaTime();     // 1/60 s of scaled time
    static float fixedTime();
    static long long frameCount();
    static bool inFixedTimeStep();
    // Starts the scaled clocks again from 0 (game time, the fixed-step clock and the time not
    // yet taken by a fixed step); pending delayed calls and routine waits keep their remaining
    // time. A scene that must run the same way at every load calls it as it wakes.
    static void RestartGameClock();
};

}  // namespace ty
