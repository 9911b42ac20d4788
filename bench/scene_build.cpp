// Level scene build time of the real game: the game starts with `--level N` (boot → level
// directly), then the level is restarted as the restart button does. For each entry it times
// the build function, the frame that runs it, the frame that commits the scene (its objects
// wake), and the level's first frame (its components start: the level and truck are switched
// on there). "scene" is build frame + commit frame + first frame: the level's own work; "boot"
// is exec-side start (Runtime::Start) to the end of the level's first frame; "longest frame before"
// is the longest frame before the build (on boot, a splash frame with its warm-up step).
//   bench_scene_build [--level N (1-based)] [--repeat R (5)] [--restarts K (3)] [--windowed]
// Windowed needs a display (bench/scene_build.sh runs it under Xvfb with software GL).
// TY_PERF_CTL=FIFO: writes "enable"/"disable" from the level build of the first boot to its first level frame, for
// `perf record -D -1 --control fifo:FIFO` to profile those frames alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "LevelSettings.h"
#include "app/Runtime.h"
#include "app/ScenarioRunner.h"
#include "level_play/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "scenes/LevelScene.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Entry {
    double build = 0, buildFrame = 0, commitFrame = 0, firstFrame = 0, total = 0;
    double longestBefore = 0;  // the longest frame before the build (the splash's, with its warm-up)
    double scene() const { return buildFrame + commitFrame + firstFrame; }
};

// perf's control fifo, when profiling.
void PerfControl(const char* command) {
    static FILE* fifo = [] {
        const char* path = std::getenv("TY_PERF_CTL");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (!fifo) return;
    std::fputs(command, fifo);
    std::fflush(fifo);
}

// Runs frames until the level scene has run its first frame, timing the frames that matter.
// `since` is when the wait began (Start for the boot entry, the restart request otherwise).
bool RunToFirstLevelFrame(app::Runtime& runtime, double& buildMs, Clock::time_point since, Entry& e) {
    buildMs = -1;
    bool built = false, committed = false;
    const ty::Scene* before = nullptr;  // the scene the commit replaces
    for (int f = 0; f < 60 * 30 && !runtime.quitRequested(); ++f) {
        const auto t0 = Clock::now();
        runtime.Frame(app::ScenarioRunner::kFrameStep);
        const double ms = Ms(Clock::now() - t0);
        if (buildMs < 0) e.longestBefore = std::max(e.longestBefore, ms);
        if (!built && buildMs >= 0) {
            built = true;
            before = &ty::SceneManager::GetActiveScene();
            e.buildFrame = ms;
            e.build = buildMs;
        } else if (built && !committed && &ty::SceneManager::GetActiveScene() != before) {
            committed = true;
            e.commitFrame = ms;
        } else if (committed) {
            e.firstFrame = ms;
            e.total = Ms(Clock::now() - since);
            PerfControl("disable\n");
            return GameManager::Instance != nullptr;
        }
    }
    return false;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Print(const char* what, const std::vector<Entry>& runs) {
    auto col = [&](double (*get)(const Entry&)) {
        std::vector<double> v;
        for (const Entry& e : runs) v.push_back(get(e));
        return std::make_pair(Median(v), v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
    };
    const auto build = col([](const Entry& e) { return e.build; });
    const auto bf = col([](const Entry& e) { return e.buildFrame; });
    const auto cf = col([](const Entry& e) { return e.commitFrame; });
    const auto ff = col([](const Entry& e) { return e.firstFrame; });
    const auto sc = col([](const Entry& e) { return e.scene(); });
    const auto tot = col([](const Entry& e) { return e.total; });
    const auto before = col([](const Entry& e) { return e.longestBefore; });
    std::printf("%-8s median (max) of %zu: build %.1f (%.1f) ms, build frame %.1f (%.1f), commit frame %.1f "
                "(%.1f), first frame %.1f (%.1f), scene %.1f (%.1f), %s %.1f (%.1f) ms, longest frame before %.1f (%.1f)\n",
                what, runs.size(), build.first, build.second, bf.first, bf.second, cf.first, cf.second, ff.first,
                ff.second, sc.first, sc.second, what[0] == 'b' ? "start to first level frame" : "request to first level frame",
                tot.first, tot.second, before.first, before.second);
}

}  // namespace

int main(int argc, char** argv) {
    int level = 1, repeat = 5, restarts = 3;
    bool windowed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--windowed") windowed = true;
        else if (i + 1 < argc && a == "--level") level = std::atoi(argv[++i]);
        else if (i + 1 < argc && a == "--repeat") repeat = std::atoi(argv[++i]);
        else if (i + 1 < argc && a == "--restarts") restarts = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "bench_scene_build: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    ty::Log::SetConsole(false);
    std::string error;
    if (!bench::SettingsForLevel(level, error)) {
        std::fprintf(stderr, "bench_scene_build: %s\n", error.c_str());
        return 1;
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("truckyard-bench-scene-build-" + std::to_string(::getpid()));
    std::vector<Entry> boots, reloads;
    int rc = 0;
    for (int r = 0; r < repeat && rc == 0; ++r) {
        app::RuntimeOptions ro;
        ro.dataDir = dir.string();
        ro.headless = !windowed;
        app::Runtime runtime;
        double buildMs = -1;
        const auto t0 = Clock::now();
        if (!runtime.Start(ro, error)) {
            std::fprintf(stderr, "bench_scene_build: %s\n", error.c_str());
            return 1;
        }
        // The game's own level builder, timed.
        bool boot = true;
        ty::SceneManager::SetBuildScene(scenes::kLevelSceneIndex, "Level", [&buildMs, &boot, r](ty::Scene& s) {
            if (boot && r == 0) PerfControl("enable\n");
            boot = false;
            const auto b0 = Clock::now();
            scenes::BuildLevelScene(s);
            buildMs = Ms(Clock::now() - b0);
        });
        Entry e;
        if (!RunToFirstLevelFrame(runtime, buildMs, t0, e)) {
            std::fprintf(stderr, "bench_scene_build: the level scene did not come up\n");
            rc = 1;
        }
        boots.push_back(e);
        for (int k = 0; k < restarts && rc == 0; ++k) {
            for (int f = 0; f < 30; ++f) runtime.Frame(app::ScenarioRunner::kFrameStep);
            const auto r0 = Clock::now();
            GameManager::Instance->Restart();
            Entry again;
            if (!RunToFirstLevelFrame(runtime, buildMs, r0, again)) {
                std::fprintf(stderr, "bench_scene_build: the restarted level did not come up\n");
                rc = 1;
            }
            reloads.push_back(again);
        }
        runtime.Shutdown();
    }
    std::printf("level %d, %s\n", level, windowed ? "windowed" : "headless");
    Print("boot", boots);
    Print("restart", reloads);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
