// Render figures under Xvfb (or the offscreen driver) with software GL:
//   start to first frame: SDL window + GL context + renderer + the yard scene, one frame drawn
//   frame time: the yard with the truck and ~100 obstacles at 1280x720, with UI
// Run: xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 ./bench_render_frame
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>
#include <glad/gl.h>

#include "../tests/platform/render/RenderScene.h"
#include "platform/core/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/window/Window.h"
#include "platform/window/WindowModule.h"

namespace {

struct Rig {
    ty::Window window;
    std::unique_ptr<ty::Engine> engine;
    ty::RenderModule* render = nullptr;
    bool Open(int obstacles) {
        ty::WindowConfig wc;
        wc.vsync = false;
        // TY_BENCH_SIZE=WxH tries other sizes (fill rate against per-draw cost).
        if (const char* size = std::getenv("TY_BENCH_SIZE")) std::sscanf(size, "%dx%d", &wc.width, &wc.height);
        std::string error;
        if (!window.Open(wc, error)) {
            std::fprintf(stderr, "bench_render_frame: %s\n", error.c_str());
            return false;
        }
        ty::EngineConfig ec;
        ec.headless = false;
        engine = std::make_unique<ty::Engine>(ec);
        engine->AddModule(std::make_unique<ty::WindowModule>(window));
        engine->AddModule(std::make_unique<ty::InputModule>());
        engine->AddModule(std::make_unique<ty::UiModule>());
        render = &engine->AddModule(std::make_unique<ty::RenderModule>(&window));
        ty::SceneManager::SetBuildScene(0, "bench", [obstacles](ty::Scene& s) { tytest::BuildRenderScene(s, obstacles); });
        ty::SceneManager::LoadScene(0);
        return true;
    }
    ~Rig() {
        engine.reset();
        window.Close();
    }
};

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Rig rig;
        if (!rig.Open(0)) {
            state.SkipWithError("no window");
            return;
        }
        rig.engine->Frame(1.0f / 60.0f);  // builds the scene and draws the first frame
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(ms / 1000.0);
        state.counters["first_frame_ms"] = ms;
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FrameTruckAnd100Obstacles(benchmark::State& state) {
    Rig rig;
    if (!rig.Open(100)) {
        state.SkipWithError("no window");
        return;
    }
    for (int i = 0; i < 5; ++i) rig.engine->Frame(1.0f / 60.0f);
    glFinish();
    for (auto _ : state) {
        rig.engine->Frame(1.0f / 60.0f);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = rig.render->stats().drawCalls;
    state.counters["triangles"] = rig.render->stats().triangles;
}
BENCHMARK(BM_FrameTruckAnd100Obstacles)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
