// The level scene out of focus: a drive in progress pauses through the game's own pause (its
// panel shows, time slows) without the pause screen's ads (nobody is looking), and stays paused
// when focus returns; the fail screen is left as it is.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "level_play/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/AppFocus.h"
#include "progress/PrefKeys.h"
#include "scenes/LevelScene.h"

namespace tytest {
namespace {

class FocusPause : public ::testing::Test {
protected:
    void SetUp() override {
        ty::AppFocus::Reset();
        std::string error;
        ASSERT_TRUE(ty::Settings::LoadFile(app::FindAssetsDir() + "/settings.json", error)) << error;
        dir = std::filesystem::temp_directory_path() / ("ty_focuspause_" + std::to_string(::getpid()));
        app::RuntimeOptions o;
        o.dataDir = dir.string();
        ASSERT_TRUE(runtime.Start(o, error)) << error;
        ty::PlayerPrefs::SetInt(keys::kCurrentLevel, 1);
        ty::SceneManager::LoadScene(scenes::kLevelSceneIndex);
        Frames(3);
        ASSERT_TRUE(GameManager::Instance);
        ASSERT_TRUE(gm().gamePlayPanel->activeInHierarchy());
    }
    void TearDown() override {
        ty::AppFocus::Reset();
        runtime.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
    }
    GameManager& gm() { return *GameManager::Instance; }
    std::filesystem::path dir;
    app::Runtime runtime;
};

TEST_F(FocusPause, LosingFocusMidDrivePausesAndFocusBackLeavesItPaused) {
    EXPECT_FALSE(gm().pausePanel->activeSelf());
    ty::Log::ClearCapture();
    ty::AppFocus::Notify(false);
    Frames(1);
    EXPECT_TRUE(gm().pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 0.001f);
    for (const auto& line : ty::Log::Captured())
        EXPECT_EQ(line.text.find("ADCalling.GamePausePanel"), std::string::npos) << "no ad placement runs";
    ty::AppFocus::Notify(true);
    Frames(5);
    EXPECT_TRUE(gm().pausePanel->activeSelf()) << "the player resumes, not the window manager";
    gm().Resume();
    Frames(1);
    EXPECT_FALSE(gm().pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 1.0f);
}

TEST_F(FocusPause, TheFailScreenIsNotCoveredByThePausePanel) {
    GameManager::IsLevelFail = true;
    gm().LevelFail();
    Frames(1);
    ty::AppFocus::Notify(false);
    Frames(3);
    EXPECT_FALSE(gm().pausePanel->activeSelf());
    EXPECT_TRUE(gm().levelFailPanel->activeSelf());
}

}  // namespace
}  // namespace tytest
