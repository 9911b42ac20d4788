// Save of a 200-key preference store, fsyncs included, on the real disk (a directory in the
// current working directory, normally the build tree). Goal: under 2 ms a save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

static void BM_PrefsSave200Keys(benchmark::State& state) {
    std::string tmpl = (fs::current_path() / "bench-prefs-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot create a directory here");
        return;
    }
    const fs::path dir = tmpl;
    ty::PrefStore store;
    store.Open((dir / "prefs.json").string());
    for (int i = 0; i < 200; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch (i % 3) {
            case 0: store.SetInt(key, i * 1000); break;
            case 1: store.SetFloat(key, static_cast<float>(i) / 7.0f); break;
            default: store.SetString(key, "unlocked-" + std::to_string(i)); break;
        }
    }
    int n = 0;
    for (auto _ : state) {
        store.SetInt("n", ++n);  // every save writes a changed file
        if (!store.Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsSave200Keys)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
