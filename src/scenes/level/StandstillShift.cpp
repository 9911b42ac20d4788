/*
 * Times one pedal press across frames and reports the single frame on which its hold is complete.
 */
#include "scenes/level/StandstillShift.h"

#include <cmath>

bool StandstillShift::Step(bool against, float speedKmh, float dt) {
    const bool atRest = std::fabs(speedKmh) < kStandstillKmh;
    if (!against) {
        down_ = begunAtRest_ = false;
        held_ = 0.0f;
        return false;
    }
    if (!down_) {
        down_ = true;
        begunAtRest_ = atRest;
        held_ = 0.0f;
    }
    if (!begunAtRest_ || !atRest) {
        held_ = 0.0f;
        return false;
    }
    held_ += dt;
    if (held_ + 1e-4f < kHoldSeconds) return false;  // frame times add up unevenly
    // Leaves the press marked as used, so holding on cannot flip the gear again until the pedal is
    // lifted.
    Interrupt();
    return true;
}

void StandstillShift::Interrupt() {
    down_ = true;
    begunAtRest_ = false;
    held_ = 0.0f;
}
