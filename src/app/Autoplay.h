#pragma once
// One level played by the autopilot in a fresh headless game that enters the level scene
// directly (used by --autoplay and its benchmark).
#include <string>

#include "app/Runtime.h"

namespace app {

struct AutoplayResult {
    bool engaged = false;  // the level came up and the autopilot took the wheel
    int outcome = 0;       // 1 won, -1 failed, 0 timed out
    int livesLost = 0;
    float seconds = 0.0f;      // simulated, from taking the wheel to the outcome
    double startupWall = 0.0;  // wall seconds to start the game and build the scene
};

AutoplayResult PlayLevelWithAutopilot(int levelIndex, RuntimeOptions options,
                                      float timeout = 240.0f);

}  // namespace app
