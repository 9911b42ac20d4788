// Headless autoplay of every shipped level in the real game (level scene, HUD, physics,
// autopilot): simulated seconds per wall second, with and without the scene start-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/Autoplay.h"
#include "app/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "content/LevelFile.h"

namespace {

void BM_AutoplayAllLevels(benchmark::State& state) {
    ty::Log::SetConsole(false);
    std::string error;
    const std::string assets = app::FindAssetsDir();
    if (!ty::Settings::LoadFile(assets + "/settings.json", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Only the number of entries matters here: the loop passes each index, from 0, to the
    // autopilot run.
    std::vector<content::LevelEntry> levels;
    if (!content::LoadAllLevels(assets + "/levels", levels, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Every level shares this data directory, which is removed only after the last run.
    const auto dir = std::filesystem::temp_directory_path() / "truckyard-bench-autoplay";
    double simulated = 0.0, wall = 0.0, startup = 0.0;
    int won = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < levels.size(); ++i) {
            app::RuntimeOptions ro;
            ro.dataDir = dir.string();
            const auto t0 = std::chrono::steady_clock::now();
            const app::AutoplayResult r = app::PlayLevelWithAutopilot(static_cast<int>(i), ro);
            // The wall time spans the whole call, start-up included; startupWall is summed
            // separately so that it can be subtracted below.
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            startup += r.startupWall;
            simulated += r.seconds;
            won += r.outcome > 0;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // Wins add up over all iterations, so the division gives levels won per pass.
    state.counters["levels_won"] = won / static_cast<double>(state.iterations());
    state.counters["sim_per_wall"] = simulated / wall;
    // With 600 simulated seconds in 12 wall seconds, 2 of them start-up, sim_per_wall is 50 and
    // this is 60.
    state.counters["sim_per_wall_driving"] = simulated / (wall - startup);
}
// One iteration already plays every level, so the count is fixed instead of left to the library.
BENCHMARK(BM_AutoplayAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
