#include "app/Program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/Runtime.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace app {

namespace {

// The headless demo without --frames runs this long (boot and the first scene).
constexpr long long kDemoFrames = 600;

bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "kmsdrm")) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

RuntimeOptions RuntimeOptionsFor(const ProgramOptions& o, bool headless) {
    RuntimeOptions ro;
    ro.headless = headless;
    ro.dataDir = o.dataDir;
    ro.seed = o.seed;
    ro.screenshot = o.screenshot;
    return ro;
}

int RunHeadless(const ProgramOptions& o) {
    Runtime runtime;
    std::string error;
    if (!runtime.Start(RuntimeOptionsFor(o, true), error)) {
        std::cerr << "truckyard: " << error << "\n";
        return 1;
    }
    long long frames = o.frames >= 0 ? o.frames : kDemoFrames;
    for (long long i = 0; i < frames && !runtime.quitRequested(); ++i)
        runtime.Frame(ScenarioRunner::kFrameStep);
    return runtime.Shutdown() ? 0 : 1;
}

int RunWindowed(const ProgramOptions& o) {
    Runtime runtime;
    std::string error;
    if (!runtime.Start(RuntimeOptionsFor(o, false), error)) {
        std::cerr << "truckyard: cannot open a window (" << error
                  << "); running the headless demo instead\n";
        return -1;
    }
    if (!o.screenshot.empty()) runtime.RequestScreenshot(o.screenshot);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frame = 0;
    while (!runtime.quitRequested() && (o.frames < 0 || frame < o.frames)) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A long stall (a window drag, a debugger) must not turn into a huge physics catch-up.
        if (dt > 0.1f) dt = 0.1f;
        runtime.Frame(dt);
        ++frame;
    }
    return runtime.Shutdown() ? 0 : 1;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    ProgramOptions o;
    if (int rc = ParseCommandLine(argc, argv, o); rc >= 0) return rc;

    std::string error;
    std::string settingsFile = (std::filesystem::path(FindAssetsDir()) / "settings.json").string();
    if (!ty::Settings::LoadFile(settingsFile, error)) {
        std::cerr << "truckyard: " << error << "\n";
        return 2;
    }
    for (const std::string& s : o.settings)
        if (!ty::Settings::OverrideAssignment(s, error)) {
            std::cerr << "truckyard: --set " << s << ": " << error << "\n";
            return 2;
        }
    if (o.level >= 0 && !ty::Settings::Override("start_level", std::to_string(o.level), error)) {
        std::cerr << "truckyard: --level: " << error << "\n";
        return 2;
    }

    if (!o.scenario.empty()) {
        ScenarioOptions so;
        so.headless = o.headless || !HasDisplay();
        so.dataDir = o.dataDir;
        so.seed = o.seed;
        so.screenshot = o.screenshot;
        return RunScenarioFile(o.scenario, so);
    }
    if (o.autoplay) {
        std::cerr << "truckyard: --autoplay needs the level routes, which this build does not have yet\n";
        return 2;
    }
    if (o.headless) return RunHeadless(o);
    if (!HasDisplay()) {
        std::cerr << "truckyard: no display found; running the headless demo instead "
                     "(see README: scripts/screenshot shows the game under Xvfb)\n";
        return RunHeadless(o);
    }
    int rc = RunWindowed(o);
    return rc >= 0 ? rc : RunHeadless(o);
}

}  // namespace app
