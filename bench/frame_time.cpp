// Frame time of the real game, windowed: the level scene on a chosen level with the autopilot
// driving, for N frames after a warm-up. Needs a display; bench/frame_time.sh runs it under Xvfb
// with software GL on levels 1, 12, 24 and 48, on every core and on two.
//   bench_frame_time [--level N (1-based)] [--frames N] [--warmup N] [--window WxH]
// Prints one line: level, then the frame statistics (median, p95, max, first frame, peak RSS),
// and what is resident at the end, from /proc/self/smaps_rollup: Rss, Pss (shared pages split
// among the processes that map them: libLLVM's code is shared by every GL program), anonymous
// (heap, GL buffers, JIT code) and file-backed (the libraries' code and data).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#include "app/Autopilot.h"
#include "LevelSettings.h"
#include "app/Runtime.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/render/FrameStats.h"
#include "platform/render/RenderModule.h"
#include "platform/window/WindowState.h"

namespace {

// "resident R MiB (pss P, anonymous A, file F)" from smaps_rollup; empty where it cannot be read.
std::string Resident() {
    std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
    if (!f) return {};
    double rss = 0, pss = 0, anon = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        double kb = 0;
        if (std::sscanf(line, "Rss: %lf", &kb) == 1) rss = kb;
        else if (std::sscanf(line, "Pss: %lf", &kb) == 1) pss = kb;
        else if (std::sscanf(line, "Anonymous: %lf", &kb) == 1) anon = kb;
    }
    std::fclose(f);
    char out[160];
    std::snprintf(out, sizeof out, ", resident %.1f MiB (pss %.1f, anonymous %.1f, file %.1f)", rss / 1024,
                  pss / 1024, anon / 1024, (rss - anon) / 1024);
    return out;
}

}  // namespace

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
    if (!bench::SettingsForLevel(level, error)) {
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
                        "render scale %.2f at the end, quality %s, %dx edges%s\n", level,
                        ty::FrameStats::Report().c_str(), rs ? rs->drawCalls : 0, rs ? rs->triangles : 0,
                        rs ? rs->staticShadowRenders : 0LL, rs ? rs->renderScale : 1.0f,
                        rs ? ty::QualityName(rs->quality) : "-", rs ? rs->antiAliasingSamples : 0,
                        Resident().c_str());
        }
        runtime.Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
