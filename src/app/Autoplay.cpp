#include "app/Autoplay.h"

#include <chrono>

#include "app/Autopilot.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"

namespace app {

AutoplayResult PlayLevelWithAutopilot(int levelIndex, RuntimeOptions options, float timeout) {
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
    for (int f = 0; f < 60 * 30 && !pilot && !runtime.quitRequested(); ++f) {
        runtime.Frame(ScenarioRunner::kFrameStep);
        pilot = Autopilot::EngageOnCurrentLevel();
    }
    r.startupWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.engaged = pilot != nullptr;
    const float start = ty::Time::unscaledTime();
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

}  // namespace app
