#pragma once
// The level scene as the game builds it, on the real runtime (headless), with the test courses:
// for tests of the HUD and the scene wiring.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/PrefKeys.h"
#include "scenes/LevelScene.h"

namespace tytest {

class RealLevelScene : public ::testing::Test {
protected:
    // Set before SetUp runs (in a derived constructor).
    int level = 1;
    bool testCourses = true;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ty::Settings::LoadFile(app::FindAssetsDir() + "/settings.json", error)) << error;
        ASSERT_TRUE(ty::Settings::Override("test_courses", testCourses ? "true" : "false", error)) << error;
        // The simulated ad networks answer nothing by themselves: no full-screen ad covers the
        // controls under test.
        ASSERT_TRUE(ty::Settings::Override("ads", "manual", error)) << error;
        dir = std::filesystem::temp_directory_path() / ("ty_realscene_" + std::to_string(::getpid()));
        app::RuntimeOptions o;
        o.dataDir = dir.string();
        ASSERT_TRUE(runtime.Start(o, error)) << error;
        // Level 1 by default: the tutorial (level 0 only) leaves the HUD in its built order.
        ty::PlayerPrefs::SetInt(keys::kCurrentLevel, level);
        ty::SceneManager::LoadScene(scenes::kLevelSceneIndex);
        for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        runtime.Shutdown();
        std::string ignored;
        ty::Settings::Override("test_courses", "false", ignored);
        ty::Settings::Override("ads", "auto", ignored);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    app::Runtime runtime;
};


}  // namespace tytest
