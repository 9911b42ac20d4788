// Frame time of the real game, windowed: the level scene on a chosen level with the autopilot
// driving, for N frames after a warm-up. Needs a display; bench/frame_time.sh runs it under Xvfb
// with software GL on levels 1, 12, 24 and 48, on every core and on two.
//   bench_frame_time [--level N (1-based)] [--frames N] [--warmup N] [--window WxH]
// Prints one line: level, then the frame statistics (median, p95, max, first frame, peak RSS).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#include "app/Autopilot.h"
#include "app/Runtime.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/render/FrameStats.h"
#include "platform/render/RenderModule.h"
#include "platform/window/WindowState.h"

int main(int argc, char** argv) {
    int level = 1, frames = 600, warmup = 60, width = 1280, height = 720;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const char* v = argv[i + 1];
        if (a == "--level") level = std::atoi(v);
        else if (a == "--frames") frames = std::atoi(v);
        else if (a == "--warmup") warmup = std::atoi(v);
        else if (a == "--window") ty::ParseWindowSize(v, width, height);
        else {
            std::fprintf(stderr, "bench_frame_time: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    ty::Log::SetConsole(false);
    ty::FrameStats::Enable();
    std::string error;
    if (!ty::Settings::LoadFile(app::FindAssetsDir() + "/settings.json", error)) {
        std::fprintf(stderr, "bench_frame_time: %s\n", error.c_str());
        return 1;
    }
    // The level as a player drives it: no interstitial ad over the road.
    const std::pair<const char*, std::string> settings[] = {
        {"start_level", std::to_string(level - 1)}, {"test_level", std::to_string(level - 1)}, {"ads", "manual"}};
    for (const auto& [name, value] : settings)
        if (!ty::Settings::Override(name, value, error)) {
            std::fprintf(stderr, "bench_frame_time: %s\n", error.c_str());
            return 1;
        }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("truckyard-bench-frame-time-" + std::to_string(::getpid()));
    int rc = 0;
    {
        app::RuntimeOptions ro;
        ro.dataDir = dir.string();
        ro.headless = false;
        ro.window = {width, height, false};
        app::Runtime runtime;
        if (!runtime.Start(ro, error)) {
            std::fprintf(stderr, "bench_frame_time: %s\n", error.c_str());
            return 1;
        }
        app::Autopilot* pilot = nullptr;
        for (int f = 0; f < 60 * 30 && !pilot; ++f) {
            runtime.Frame(app::ScenarioRunner::kFrameStep);
            pilot = app::Autopilot::EngageOnCurrentLevel();
        }
        if (!pilot) {
            std::fprintf(stderr, "bench_frame_time: the autopilot did not engage on level %d\n", level);
            rc = 1;
        } else {
            for (int f = 0; f < warmup && !runtime.quitRequested(); ++f) runtime.Frame(app::ScenarioRunner::kFrameStep);
            ty::FrameStats::Clear();
            for (int f = 0; f < frames && !runtime.quitRequested(); ++f) runtime.Frame(app::ScenarioRunner::kFrameStep);
            const ty::RenderStats* rs = nullptr;
            if (auto* render = runtime.engine().GetModule<ty::RenderModule>()) rs = &render->stats();
            std::printf("level %d: %s, %d draw calls, %d triangles, static shadow drawn %lld times, "
                        "render scale %.2f at the end\n", level,
                        ty::FrameStats::Report().c_str(), rs ? rs->drawCalls : 0, rs ? rs->triangles : 0,
                        rs ? rs->staticShadowRenders : 0LL, rs ? rs->renderScale : 1.0f);
        }
        runtime.Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
