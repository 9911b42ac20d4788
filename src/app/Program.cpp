#include "app/Program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/Autoplay.h"
#include "app/BrowserLoop.h"
#include "app/BuildSettings.h"
#include "app/CommandLine.h"
#include "app/Runtime.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/render/FrameStats.h"
#include "replay/AttemptFile.h"
#include "replay/ReplaySession.h"
#include "scenes/LevelScene.h"
#include "scenes/content/LevelFile.h"
#include "scenes/content/TruckCatalog.h"

namespace app {

namespace {

// `--headless` without --frames runs this long (boot and the menu).
constexpr long long kDemoFrames = 600;
// Without a display the game shows itself off headless: the autopilot drives these levels.
constexpr int kDemoLevels = 3;

bool HasDisplay() {
    if (InBrowser()) return true;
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
    ro.window = {o.windowWidth, o.windowHeight, o.fullscreen};
    return ro;
}

// Where an installed player looks for help (the source tree's README is not on their machine).
constexpr const char* kHelpHint = "see truckyard --help or man 6 truckyard";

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
    if (InBrowser()) return RunInBrowser(RuntimeOptionsFor(o, false), o.frames);
    Runtime runtime;
    std::string error;
    if (!runtime.Start(RuntimeOptionsFor(o, false), error)) {
        // A second game on the same save, or a display that cannot be reached, is the player's
        // to fix: a hidden demo would only hide it.
        if (runtime.startFailure() == StartFailure::DataDirInUse) {
            std::cerr << "truckyard: " << error << "\n";
            return 1;
        }
        if (runtime.startFailure() == StartFailure::NoRealDisplay) {
            std::cerr << "truckyard: cannot open a window: " << error << " (" << kHelpHint << ")\n";
            return 1;
        }
        std::cerr << "truckyard: cannot open a window (" << error
                  << "); running the headless demo instead\n";
        return -1;
    }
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

// Makes a scratch data directory (removed by the caller); empty on failure.
std::string MakeScratchDir(const char* prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// --replay FILE: the boot scene goes straight into the replay's level with its truck, and the
// level scene plays the attempt. Headless it runs as fast as it goes and quits at the end;
// windowed it ends on the attempt's screen. The save is a scratch one unless --data-dir names
// one, so watching a replay never changes the player's game.
int RunReplay(const ProgramOptions& o) {
    replay::Attempt attempt;
    std::string error;
    if (!replay::LoadAttempt(o.replay, attempt, error)) {
        std::cerr << "truckyard: --replay " << o.replay << ": " << error << "\n";
        return 2;
    }
    // The levels the level scene will hold: with test_courses, the test courses.
    int levelCount = 0;
    if (!scenes::PlayableLevelCount(FindAssetsDir(), levelCount, error)) {
        std::cerr << "truckyard: " << error << "\n";
        return 2;
    }
    if (attempt.level >= levelCount ||
        static_cast<size_t>(attempt.truck) >= content::Trucks().size()) {
        std::cerr << "truckyard: --replay " << o.replay << ": level " << attempt.level + 1 << " or truck "
                  << attempt.truck + 1 << " is not in this game\n";
        return 2;
    }
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"start_level", std::to_string(attempt.level)},
                                      {"test_level", std::to_string(attempt.level)},
                                      {"test_truck", std::to_string(attempt.truck)},
                                      {"ads", "manual"}})
        if (!ty::Settings::Override(name, value, error)) {
            std::cerr << "truckyard: --replay: " << error << "\n";
            return 2;
        }
    ProgramOptions run = o;
    std::string scratch;
    if (o.dataDir.empty()) {
        scratch = MakeScratchDir("truckyard-replay");
        if (scratch.empty()) {
            std::cerr << "truckyard: cannot make a scratch data directory\n";
            return 1;
        }
        run.dataDir = scratch;
    }
    const bool headless = o.headless || !HasDisplay();
    replay::Session::SetPending(attempt, headless);
    int rc = 0;
    if (headless) {
        Runtime runtime;
        if (!runtime.Start(RuntimeOptionsFor(run, true), error)) {
            std::cerr << "truckyard: " << error << "\n";
            rc = 1;
        } else {
            // Boot and loading take a few seconds of game time; the replay itself runs in a frame.
            for (int i = 0; i < 60 * 60 && !runtime.quitRequested(); ++i) runtime.Frame(ScenarioRunner::kFrameStep);
            runtime.Shutdown();
        }
    } else {
        rc = RunWindowed(run);
    }
    std::error_code ec;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    if (rc != 0) return rc < 0 ? 1 : rc;
    const auto& result = replay::Session::result();
    if (!result) {
        std::cerr << "truckyard: --replay " << o.replay << ": the replay did not come to its end\n";
        return 1;
    }
    std::cout << "replay: " << replay::OutcomeLine(result->replayed) << "\n";
    if (!result->matched) {
        std::cout << "replay: diverged from the recorded attempt (" << replay::OutcomeLine(attempt)
                  << "; the truck came " << result->maxDeviation << " m from a recorded pose)\n";
        return 1;
    }
    return 0;
}

// Plays the first `count` levels (every level when negative) in turn with the autopilot, each in
// a fresh game entering the level scene directly, with the save in a scratch directory unless
// --data-dir names one; prints a table.
int RunAutoplay(const ProgramOptions& o, int count = -1) {
    std::string error;
    std::vector<content::LevelEntry> levels;
    if (!content::LoadAllLevels(FindAssetsDir() + "/levels", levels, error)) {
        std::cerr << "truckyard: " << error << "\n";
        return 1;
    }
    if (count >= 0 && static_cast<size_t>(count) < levels.size()) levels.resize(static_cast<size_t>(count));
    std::string scratch;
    if (o.dataDir.empty()) {
        scratch = MakeScratchDir("truckyard-autoplay");
        if (scratch.empty()) {
            std::cerr << "truckyard: cannot make a scratch data directory\n";
            return 1;
        }
    }
    ty::Log::SetConsole(false);
    std::printf("%-6s %-28s %-10s %-11s %8s\n", "level", "name", "result", "lives lost", "seconds");
    int wins = 0;
    std::vector<int> drawObjects;
    for (size_t i = 0; i < levels.size(); ++i) {
        RuntimeOptions ro = RuntimeOptionsFor(o, true);
        if (!scratch.empty()) ro.dataDir = scratch;
        const AutoplayResult r = PlayLevelWithAutopilot(static_cast<int>(i), ro);
        wins += r.outcome > 0 && r.livesLost == 0;
        drawObjects.push_back(r.drawObjects);
        std::printf("%-6zu %-28s %-10s %-11d %8.1f\n", i + 1, levels[i].name.c_str(),
                    !r.engaged ? "no level" : r.outcome > 0 ? "won" : r.outcome < 0 ? "failed" : "timeout",
                    r.livesLost, r.seconds);
        std::fflush(stdout);
    }
    std::error_code ec;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    std::printf("%d of %zu levels won without a life lost\n", wins, levels.size());
    PrintDifficultyTable(levels, drawObjects);
    return wins == static_cast<int>(levels.size()) ? 0 : 1;
}

// The novice table: each level tried kNoviceAttempts times by the novice driver (seeds 1..n),
// the share won without a life lost, and how far it falls from the level before in its setting.
int RunNoviceAutoplay(const ProgramOptions& o) {
    constexpr int kNoviceAttempts = 40;
    std::string error;
    std::vector<content::LevelEntry> levels;
    if (!content::LoadAllLevels(FindAssetsDir() + "/levels", levels, error)) {
        std::cerr << "truckyard: " << error << "\n";
        return 1;
    }
    ty::Log::SetConsole(false);
    std::printf("novice driver: %d attempts a level (reaction 0.25 s, unsteady hands, looks to the next waypoint)\n",
                kNoviceAttempts);
    std::printf("%-6s %-28s %-8s %12s %6s\n", "level", "name", "setting", "clean wins", "fall");
    int previous = -1;
    for (size_t i = 0; i < levels.size(); ++i) {
        int clean = 0;
        for (int k = 1; k <= kNoviceAttempts; ++k) {
            const std::string scratch = o.dataDir.empty() ? MakeScratchDir("truckyard-novice") : o.dataDir;
            RuntimeOptions ro = RuntimeOptionsFor(o, true);
            ro.dataDir = scratch;
            const AutoplayResult r = PlayLevelWithAutopilot(static_cast<int>(i), ro, 240.0f, static_cast<uint32_t>(k));
            clean += r.outcome > 0 && r.livesLost == 0;
            std::error_code ec;
            if (o.dataDir.empty()) std::filesystem::remove_all(scratch, ec);
        }
        const int share = clean * 100 / kNoviceAttempts;
        const bool first = i % 12 == 0;  // a setting's first level
        std::printf("%-6zu %-28s %-8s %11d%% %6s\n", i + 1, levels[i].name.c_str(),
                    std::string(content::SettingName(levels[i].setting)).c_str(), share,
                    first || previous < 0 ? "" : std::to_string(previous - share).c_str());
        std::fflush(stdout);
        previous = share;
    }
    return 0;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    ProgramOptions o;
    // The levels' files are counted, not read: --level is checked before anything is written.
    std::vector<std::string> levelFiles;
    std::string listError;
    content::ListLevelFiles(FindAssetsDir() + "/levels", levelFiles, listError);
    if (int rc = ParseCommandLine(argc, argv, o, static_cast<int>(levelFiles.size())); rc >= 0) return rc;
    if (o.verbose) {
        ty::Log::SetConsoleLevel(ty::LogLevel::Debug);
        ty::Log::SetFileLevel(ty::LogLevel::Debug);
    }
    // --frame-stats: the figures come last, whichever way the run ends.
    struct FrameStatsAtEnd {
        bool on;
        ~FrameStatsAtEnd() {
            if (!on) return;
            std::fflush(stdout);
            std::cout << ty::FrameStats::Report() << std::endl;
        }
    } frameStatsAtEnd{o.frameStats};
    if (o.frameStats) ty::FrameStats::Enable();

    std::string error;
    std::string settingsFile = (std::filesystem::path(FindAssetsDir()) / "settings.json").string();
    RequireBuildSettings();
    if (!ty::Settings::LoadFile(settingsFile, error)) {
        std::cerr << "truckyard: " << error << "\n";
        return 2;
    }
    for (const std::string& s : o.settings)
        if (!ty::Settings::OverrideAssignment(s, error)) {
            std::cerr << "truckyard: --set " << s << ": " << error << "\n";
            return 2;
        }
    // The trucks are our own content, not player data: without a usable catalogue no scene works.
    std::vector<content::TruckEntry> trucks;
    if (!content::LoadTruckCatalog(FindAssetsDir() + "/trucks.json", trucks, error)) {
        std::cerr << "truckyard: the truck catalogue cannot be used: " << error << "\n";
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
        so.timeoutSeconds = o.timeout;
        so.window = {o.windowWidth, o.windowHeight, o.fullscreen};
        return RunScenarioFile(o.scenario, so);
    }
    if (!o.replay.empty()) return RunReplay(o);
    if (o.autoplay && o.novice) return RunNoviceAutoplay(o);
    if (o.autoplay) return RunAutoplay(o);
    if (o.headless) return RunHeadless(o);
    if (!HasDisplay()) {
        std::cerr << "truckyard: no display found; running the headless demo instead: the autopilot "
                     "drives the first " << kDemoLevels << " levels (" << kHelpHint << ")\n";
        return RunAutoplay(o, kDemoLevels);
    }
    int rc = RunWindowed(o);
    return rc >= 0 ? rc : RunAutoplay(o, kDemoLevels);
}

}  // namespace app
