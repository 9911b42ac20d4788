// Soak: one headless game plays menu -> level (the autopilot drives) -> menu for a while and
// prints, every minute, its resident memory, open files and log file size. Not a test: run it
// by hand (bench_soak [MINUTES] [DATA_DIR]); it exits 1 when memory or open files grew by more
// than 5 % from the first minute to the last.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Autopilot.h"
#include "app/BuildSettings.h"
#include "app/Runtime.h"
#include "app/ScenarioRunner.h"
#include "frontend/MainMenu.h"
#include "level_play/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "progress/LevelManager.h"
#include "content/LevelFile.h"

namespace {

// Scans the kernel's status text for the VmRSS line, whose figure is already in kB. strtol skips
// the padding after the six-character label and stops at the unit. The result is -1 when the file
// cannot be read or has no such line.
long ResidentKb() {
    std::ifstream in("/proc/self/status");
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Counts the entries of the descriptor directory, leaving out "." and "..". Listing it opens one
// descriptor of its own, which the return takes off again; if the directory cannot be opened the
// result is -1.
int OpenFiles() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n - 1;  // the directory being read
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    // atof gives 0 for text that is not a number; the main loop then never runs and the program
    // ends with the "less than a minute" message.
    const double minutes = argc > 1 ? std::atof(argv[1]) : 30.0;
    const fs::path dataDir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "truckyard-soak";
    // Only the default directory is emptied; one named on the command line keeps what it holds.
    if (argc <= 2) fs::remove_all(dataDir);

    ty::Log::SetConsole(false);
    std::string error;
    app::RequireBuildSettings();
    if (!ty::Settings::LoadFile(app::FindAssetsDir() + "/settings.json", error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 2;
    }
    app::Runtime runtime;
    app::RuntimeOptions ro;
    ro.dataDir = dataDir.string();
    if (!runtime.Start(ro, error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 2;
    }
    const int levelCount = static_cast<int>(content::Levels().size());
    const float dt = app::ScenarioRunner::kFrameStep;
    // Runs frames until `done` holds or `seconds` of game time passed; false on a time-out.
    auto runUntil = [&](auto done, float seconds) {
        // The limit is counted in frames of game time, not wall time. The condition is tested
        // before each frame, so one that already holds costs no frame, and once more after the
        // last frame.
        for (long f = 0; f < static_cast<long>(seconds / dt); ++f) {
            if (done()) return true;
            runtime.Frame(dt);
        }
        return done();
    };
    // LevelManager is part of the condition because the main loop calls SelectLevel on it as soon
    // as this holds.
    auto inMenu = [] {
        return MainMenu::instance && MainMenu::instance->MainPanel && MainMenu::instance->MainPanel->activeInHierarchy() &&
               LevelManager::instance;
    };
    auto inLevel = [] {
        return GameManager::Instance && GameManager::Instance->gamePlayPanel &&
               GameManager::Instance->gamePlayPanel->activeInHierarchy();
    };

    std::printf("%6s %7s %5s %9s %6s %9s\n", "minute", "levels", "wins", "rss_kb", "files", "log_bytes");
    const auto start = Clock::now();
    long firstRss = -1, lastRss = -1, peakRss = 0;
    int firstFiles = -1, lastFiles = -1, levels = 0, wins = 0, stuck = 0, nextReport = 1;
    // Wall time is checked only between levels, so a run goes on past its limit until the level in
    // progress is over.
    while (std::chrono::duration<double>(Clock::now() - start).count() < minutes * 60.0) {
        if (!runUntil(inMenu, 30.0f)) {
            ++stuck;
            break;
        }
        // Goes round the level list: with 10 levels, the twelfth pass (levels = 11) selects index
        // 1.
        LevelManager::instance->SelectLevel(levels % levelCount);
        if (!runUntil(inLevel, 30.0f)) {
            ++stuck;
            break;
        }
        runtime.Frame(dt);
        if (app::Autopilot::EngageOnCurrentLevel()) {
            // The wait's result is not needed: an outcome still 0 after 240 s of game time counts
            // as a level played but not won, as a negative one does.
            runUntil([] { return app::Autopilot::LevelOutcome() != 0; }, 240.0f);
            wins += app::Autopilot::LevelOutcome() > 0;
        }
        ++levels;
        GameManager::Instance->Home();

        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // At most one row is printed per level. If a level ends at 125 s with no row out yet, row
        // 1 is printed now and row 2 after the next level.
        if (elapsed >= nextReport * 60.0) {
            lastRss = ResidentKb();
            lastFiles = OpenFiles();
            peakRss = std::max(peakRss, lastRss);
            // The first row is the baseline, so what the game loads in its first minute does not
            // count as growth.
            if (firstRss < 0) {
                firstRss = lastRss;
                firstFiles = lastFiles;
            }
            std::error_code ec;
            // With the error code overload a log that is not there prints as -1 instead of
            // throwing.
            const auto logBytes = fs::file_size(dataDir / "truckyard.log", ec);
            std::printf("%6d %7d %5d %9ld %6d %9lld\n", nextReport, levels, wins, lastRss, lastFiles,
                        ec ? -1LL : static_cast<long long>(logBytes));
            std::fflush(stdout);
            ++nextReport;
        }
    }
    runtime.Shutdown();
    if (stuck) std::printf("soak: the game did not reach the menu or a level in time after %d levels\n", levels);
    if (firstRss < 0) {
        std::printf("soak: ran %d levels in less than a minute; nothing to compare\n", levels);
        return stuck ? 1 : 0;
    }
    const double growth = 100.0 * static_cast<double>(lastRss - firstRss) / static_cast<double>(firstRss);
    std::printf("soak: %d levels (%d won); rss %ld -> %ld kB (%+.1f %%, peak %ld kB); open files %d -> %d\n", levels,
                wins, firstRss, lastRss, growth, peakRss, firstFiles, lastFiles);
    // Memory may grow by 5 %: from 200000 kB, 210000 passes. The file allowance is a twentieth of
    // the first count but at least one, so 30 may become 31 and 60 may become 63. The peak is
    // printed but not judged.
    const bool flat = growth <= 5.0 && lastFiles <= firstFiles + std::max(1, firstFiles / 20);
    return stuck || !flat ? 1 : 0;
}
