#pragma once
// Vibration. PlayFailurePattern rumbles every opened game controller that can (one strong
// half-second pulse), PlayImpactPulse a short knock (strength 0..1, 120 ms); every call is
// recorded ("failure", "impact") so tests and scenarios can see it, device or not.
#include <string>
#include <vector>

namespace ty {

class Haptics {
public:
    static void PlayFailurePattern();
    static void PlayImpactPulse(float strength);
    // Names of the patterns played this run, oldest first.
    static const std::vector<std::string>& played();
    // Controllers that took the last rumble request.
    static int lastRumbleDevices();
    static void Reset();
};

}  // namespace ty
