// Frame cost of the level scene while the autopilot drives the first level headless: the scene
// holds every course and truck, nearly all inactive, so this shows what inactive objects cost.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Autopilot.h"
#include "app/Runtime.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace {

// The runtime is started on the first level and stepped until the autopilot takes the wheel; only
// the frames after that are timed. Loading, start-up and the object count all happen before the
// loop. The counters describe the scene as it stood at that moment, to be read beside the time per
// frame.
void BM_LevelFrame(benchmark::State& state) {
    ty::Log::SetConsole(false);
    std::string error;
    const std::string assets = app::FindAssetsDir();
    if (!ty::Settings::LoadFile(assets + "/settings.json", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Both settings count levels from zero, so "0" is the first level.
    for (const char* name : {"start_level", "test_level"})
        if (!ty::Settings::Override(name, "0", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    const auto dir = std::filesystem::temp_directory_path() / "truckyard-bench-level-frame";
    {
        app::RuntimeOptions ro;
        ro.dataDir = dir.string();
        ro.headless = true;
        app::Runtime runtime;
        if (!runtime.Start(ro, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        app::Autopilot* pilot = nullptr;
        // The autopilot can engage only once a level is ready for it, so it is asked again after
        // each frame, for at most 1,800 frames.
        for (int f = 0; f < 60 * 30 && !pilot; ++f) {
            runtime.Frame(app::ScenarioRunner::kFrameStep);
            pilot = app::Autopilot::EngageOnCurrentLevel();
        }
        if (!pilot) {
            state.SkipWithError("the autopilot did not engage");
            return;
        }
        size_t objects = 0, active = 0, components = 0;
        for (ty::Scene* s : runtime.engine().LoadedScenes())
            for (auto& go : s->objects()) {
                ++objects;
                // Adds 1 for an object that is active together with its parents, 0 otherwise.
                active += go->activeInHierarchy();
                components += go->components().size();
            }
        for (auto _ : state) runtime.Frame(app::ScenarioRunner::kFrameStep);
        state.counters["objects"] = static_cast<double>(objects);
        state.counters["active_objects"] = static_cast<double>(active);
        state.counters["components"] = static_cast<double>(components);
        runtime.Shutdown();
    }
    // The runtime's scope has closed by now, so nothing it owns still uses the directory being
    // removed.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
// Ten simulated seconds of driving, well inside the first level.
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
