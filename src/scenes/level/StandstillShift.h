#pragma once
// When a pedal held against the gear flips it (brake in drive, gas in reverse): only a press that
// began at a standstill and was held there long enough. A brake held to stop, and kept down to
// wait, stays a brake: the truck never sets off backwards by itself.
class StandstillShift {
public:
    static constexpr float kStandstillKmh = 0.5f;   // slower than this is a standstill
    static constexpr float kHoldSeconds = 0.3f;     // held this long at rest, the gear flips

    // One frame: whether the pedal against the gear is down, the truck's speed, the frame time.
    // True on the frame the gear should flip.
    bool Step(bool against, float speedKmh, float dt);
    // Driving was interrupted (a screen came up, the gear was set another way): a pedal still
    // down counts as begun elsewhere and has to be lifted first.
    void Interrupt();

private:
    bool down_ = false;
    bool begunAtRest_ = false;
    float held_ = 0.0f;
};
