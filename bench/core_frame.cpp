// Frame cost of the core loop: 2,000 objects with three components each, every component having
// Update and FixedUpdate, headless, one fixed step per frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// Three components with trivial arithmetic are put on each object, so the measured time is mostly
// the engine walking objects and making virtual calls: 6,000 components make 12,000 calls a frame.
struct Spinner : ty::Component {
    float angle = 0.0f;
    void FixedUpdate() override { angle += 0.5f; }
    // The shrink keeps the angle bounded: it levels off near 500, where the 0.1 % taken away
    // equals the 0.5 added.
    void Update() override { angle *= 0.999f; }
};
struct Mover : ty::Component {
    float x = 0.0f;
    void FixedUpdate() override { x += 0.01f; }
    void Update() override { x -= 0.001f; }
};
struct Ticker : ty::Component {
    int ticks = 0;
    void FixedUpdate() override { ++ticks; }
    void Update() override { ticks ^= 1; }
};

void BM_CoreFrame(benchmark::State& state) {
    ty::Log::SetConsole(false);
    ty::Engine engine;
    ty::Scene& scene = ty::SceneManager::GetActiveScene();
    for (int i = 0; i < 2000; ++i) {
        ty::GameObject& go = scene.CreateObject("obj");
        go.AddComponent<Spinner>();
        go.AddComponent<Mover>();
        go.AddComponent<Ticker>();
    }
    // One frame runs untimed, so work done only on the first frame stays out of the figure.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.SetLabel("2000 objects x 3 components, Update + FixedUpdate");
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
