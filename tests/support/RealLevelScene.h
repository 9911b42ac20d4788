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
#include "support/TestGame.h"

namespace tytest {

class RealLevelScene : public ::testing::Test {
protected:
    // Set before SetUp runs (in a derived constructor).
    int level = 1;
    bool testCourses = true;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("ty_realscene_" + std::to_string(::getpid()));
        std::string error;
        ASSERT_TRUE(StartTestGame(runtime, dir, testCourses, error)) << error;
        // Level 1 by default: the tutorial (level 0 only) leaves the HUD in its built order.
        ty::PlayerPrefs::SetInt(keys::kCurrentLevel, level);
        ty::SceneManager::LoadScene(scenes::kLevelSceneIndex);
        for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        StopTestGame(runtime);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    app::Runtime runtime;
};

}  // namespace tytest
