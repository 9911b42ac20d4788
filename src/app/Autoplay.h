#pragma once
// One level played by the autopilot in a fresh headless game that enters the level scene
// directly (used by --autoplay and its benchmark).
#include <cstdint>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "scenes/content/LevelFile.h"

namespace app {

struct AutoplayResult {
    bool engaged = false;  // the level came up and the autopilot took the wheel
    int outcome = 0;       // 1 won, -1 failed, 0 timed out
    int livesLost = 0;
    float seconds = 0.0f;      // simulated, from taking the wheel to the outcome
    double startupWall = 0.0;  // wall seconds to start the game and build the scene
    int drawObjects = 0;       // mesh renderers of the level's course (the frame-rate budget)
};

// `noviceSeed` above 0 puts the novice driver at the wheel, with that seed.
AutoplayResult PlayLevelWithAutopilot(int levelIndex, RuntimeOptions options,
                                      float timeout = 240.0f, uint32_t noviceSeed = 0);

// The difficulty table of the levels (figures from their files, see LevelFigures.h), with the
// draw objects each course had when played; one row per level, then whether the score rises.
void PrintDifficultyTable(const std::vector<content::LevelEntry>& levels, const std::vector<int>& drawObjects);

}  // namespace app
