#pragma once
// The composition root: one running game, windowed or headless. It owns the engine with its
// modules (input, UI, physics, tweens, audio, render), the preference store and the log file,
// and registers the game's build list.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/storage/DataDirLock.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/WindowPlacement.h"

namespace ty {
class RenderModule;
class Window;
}

namespace app {

struct RuntimeOptions {
    bool headless = true;
    std::string dataDir;     // empty: the per-user data directory
    std::string assetsDir;   // empty: found next to the executable or in the source tree
    uint64_t seed = 1;
    std::string screenshot;  // PNG of the next drawn frame
    // Runs once the services are set up, just before the first frame (scenario answers).
    std::function<void()> beforeFirstFrame;
    ty::WindowRequest window;  // --window, --fullscreen
};

// Why Start failed, for the program to choose its message and exit status.
enum class StartFailure {
    None,
    DataDirInUse,  // another running game holds the data directory's lock
    NoRealDisplay, // only an offscreen or dummy video driver was left, and none was asked for
    Other,
};

class Runtime {
public:
    Runtime();
    ~Runtime();

    // Opens the data directory, log and preferences, builds the engine and loads scene 0
    // (without running a frame). False with `error` when the game cannot start.
    bool Start(const RuntimeOptions& options, std::string& error);
    StartFailure startFailure() const { return startFailure_; }
    void Frame(float dt);
    bool quitRequested() const;
    // Saves the preference store (as quitting does); false when the save failed.
    bool Shutdown();

    ty::Engine& engine() { return *engine_; }
    ty::PrefStore& prefs() { return prefs_; }
    bool headless() const { return options_.headless; }
    // Asks the renderer for a PNG of the next drawn frame; false when headless.
    bool RequestScreenshot(const std::string& path);

private:
    bool InstallModules(std::string& error);
    void StartServices();
    void PaceToTransfers(float dt);
    void WarmUp();
    RuntimeOptions options_;
    StartFailure startFailure_ = StartFailure::None;
    // Held from Start to the end, released last (after the final save).
    ty::DataDirLock lock_;
    // Headless frames run faster than real time; while a transfer is in flight they are held
    // to the wall clock, so game time never outruns the transfer's own timeouts.
    bool pacing_ = false;
    std::chrono::steady_clock::time_point paceStart_;
    double pacedSeconds_ = 0;
    ty::PrefStore prefs_;
    std::unique_ptr<ty::Window> window_;
    std::unique_ptr<ty::Engine> engine_;
    ty::RenderModule* render_ = nullptr;
    size_t hudSizesBaked_ = 0;  // WarmUp's font steps, windowed only
    bool started_ = false;
    bool shutDown_ = false;
};

// Finds the assets directory: $TY_ASSETS, next to the executable, the install prefix, or the
// source tree this binary was built from.
std::string FindAssetsDir();

}  // namespace app
