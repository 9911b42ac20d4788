#pragma once
// The real runtime (headless) over the game's settings file, for fixtures that run the game's own
// scenes: the short test courses when asked for, and the simulated ad networks answering nothing
// by themselves, so no full-screen ad covers what a test drives. The data directory is the test's.
#include <filesystem>
#include <string>

#include "app/Runtime.h"
#include "platform/core/Settings.h"

namespace tytest {

inline bool StartTestGame(app::Runtime& runtime, const std::filesystem::path& dataDir, bool testCourses,
                          std::string& error) {
    if (!ty::Settings::LoadFile(app::FindAssetsDir() + "/settings.json", error)) return false;
    if (!ty::Settings::Override("test_courses", testCourses ? "true" : "false", error)) return false;
    if (!ty::Settings::Override("ads", "manual", error)) return false;
    app::RuntimeOptions o;
    o.dataDir = dataDir.string();
    return runtime.Start(o, error);
}

// Shuts the game down and puts the two switches back for the next test.
inline void StopTestGame(app::Runtime& runtime) {
    runtime.Shutdown();
    std::string ignored;
    ty::Settings::Override("test_courses", "false", ignored);
    ty::Settings::Override("ads", "auto", ignored);
}

}  // namespace tytest
