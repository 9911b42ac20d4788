/*
 * Boots a headless game on one chosen level, lets the autopilot drive it and returns what came of
 * it; separately, prints how hard each level is by its figures. The settings are overridden before
 * the runtime starts, the pilot is engaged once the level is up, and the results are read before
 * shutdown. The caller links the two functions by collecting each run's draw count for the table.
 */
#include "app/Autoplay.h"

#include <chrono>
#include <cstdio>

#include "app/Autopilot.h"
#include "app/ScenarioRunner.h"
#include "level_play/GameManager.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/content/LevelFigures.h"

namespace app {

AutoplayResult PlayLevelWithAutopilot(int levelIndex, RuntimeOptions options, float timeout, uint32_t noviceSeed) {
    AutoplayResult r;
    std::string error;
    // The designer's test-level switch: this level and truck whatever the save holds.
    for (const char* name : {"start_level", "test_level"})
        if (!ty::Settings::Override(name, std::to_string(levelIndex), error)) return r;
    const auto t0 = std::chrono::steady_clock::now();
    Runtime runtime;
    options.headless = true;
    if (!runtime.Start(options, error)) return r;
    Autopilot* pilot = nullptr;
    // EngageOnCurrentLevel gives nullptr until a level is being played, so boot is stepped frame
    // by frame, for at most 1800 frames.
    for (int f = 0; f < 60 * 30 && !pilot && !runtime.quitRequested(); ++f) {
        runtime.Frame(ScenarioRunner::kFrameStep);
        pilot = Autopilot::EngageOnCurrentLevel();
    }
    r.startupWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.engaged = pilot != nullptr;
    // Seed 0 keeps the steady driver. No frame runs between engaging and this, so the novice
    // drives from the start.
    if (pilot && noviceSeed > 0) {
        pilot->novice = true;
        pilot->seed = noviceSeed;
    }
    if (GameManager* gm = GameManager::Instance.TryGet(); pilot && gm)
        if (ty::GameObject* root = gm->AllLevels[static_cast<size_t>(gm->currentLevelNumber)].TryGet())
            r.drawObjects = static_cast<int>(root->GetComponentsInChildren<ty::MeshRenderer>(true).size());
    const float start = ty::Time::unscaledTime();
    // The timeout counts game time, not wall time. A timeout or a quit leaves the outcome at 0.
    while (pilot && r.outcome == 0 && ty::Time::unscaledTime() - start < timeout &&
           !runtime.quitRequested()) {
        runtime.Frame(ScenarioRunner::kFrameStep);
        r.outcome = Autopilot::LevelOutcome();
    }
    r.seconds = ty::Time::unscaledTime() - start;
    r.livesLost = Autopilot::LivesLost();
    runtime.Shutdown();
    return r;
}

void PrintDifficultyTable(const std::vector<content::LevelEntry>& levels, const std::vector<int>& drawObjects) {
    const float widest = content::WidestTruck();
    std::printf("\ndifficulty (margin: finish pad width minus the widest truck, %.2f m; tightest: least room "
                "per side on the route; obstacles within %.0f m of it)\n",
                widest, content::kNear);
    std::printf("%-6s %-8s %7s %8s %9s %9s %7s %6s %6s %6s %6s\n", "level", "setting", "margin", "reverse",
                "obstacles", "tightest", "movers", "route", "turns", "score", "draws");
    // Low enough that the first level does not count as a fall.
    float previous = -1e9f;
    int falls = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const content::LevelFigures f = content::FiguresOf(levels[i], widest);
        // Each level is compared only with the one before, so small falls can add up: with a
        // tolerance of 0.3, scores of 5.0, 4.8 and 4.6 pass though the total fall is 0.4.
        const bool fell = f.score < previous - content::kScoreTolerance;
        falls += fell;
        std::printf("%-6zu %-8s %7.2f %8.1f %9d %9.2f %7d %6.0f %6.0f %6.2f %6d%s\n", i + 1,
                    std::string(content::SettingName(levels[i].setting)).c_str(), f.bayMargin, f.reverseMetres, f.obstacles,
                    f.tightest, f.movers, f.routeMetres, f.turnDegrees, f.score,
                    i < drawObjects.size() ? drawObjects[i] : 0, fell ? "  (easier than the level before)" : "");
        previous = f.score;
    }
    std::printf("the score %s (a fall of at most %.1f allowed)\n", falls ? "falls" : "rises",
                content::kScoreTolerance);
}

}  // namespace app
