// The level scene out of focus: a drive in progress pauses through the game's own pause (its
// panel shows, time slows) without the pause screen's ads (nobody is looking), and stays paused
// when focus returns; the fail screen is left as it is. The game's pause when the pad in the
// player's hands is unplugged; the screensaver is held off only while driving.
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "level_play/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/AppFocus.h"
#include "progress/PrefKeys.h"
#include "scenes/LevelScene.h"

namespace tytest {
namespace {

// The fixture starts a whole runtime on its own data folder, picks the level in the prefs and then
// loads the level scene, since the choice must be stored before the load. Tests report focus
// changes through AppFocus, run a frame or more and read the panels and time scale. The focus
// state is static, so it is reset before and after each test.
class FocusPause : public ::testing::Test {
protected:
    void SetUp() override {
        ty::AppFocus::Reset();
        std::string error;
        ASSERT_TRUE(ty::Settings::LoadFile(app::FindAssetsDir() + "/settings.json", error)) << error;
        // The process id keeps test processes running at the same time out of each other's folder.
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
        // The runtime shuts down before its data folder is deleted, so it is not left working on
        // files that are gone.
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
    // The fail state is set by hand to reach the screen without driving into obstacles.
    GameManager::IsLevelFail = true;
    gm().LevelFail();
    Frames(1);
    ty::AppFocus::Notify(false);
    // Gives a late pause time to appear before the panel is checked.
    Frames(3);
    EXPECT_FALSE(gm().pausePanel->activeSelf());
    EXPECT_TRUE(gm().levelFailPanel->activeSelf());
}

// The pad is unplugged mid-drive with its trigger held: the level pauses and nothing stays held.
// Unplugging a pad while the keyboard is in use changes nothing.
TEST_F(FocusPause, UnpluggingThePadInUsePausesTheDrive) {
    ty::InputEvent gas{ty::InputEvent::Type::GamepadAxis};
    gas.key = "righttrigger";
    gas.vector.x = 1.0f;
    ty::Input::Push(gas);
    Frames(2);
    ASSERT_EQ(ty::Input::lastDevice(), ty::InputDevice::Gamepad);
    ty::Input::Push(ty::InputEvent{ty::InputEvent::Type::GamepadLost});
    Frames(1);
    EXPECT_TRUE(gm().pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(ty::Input::GetAxis("righttrigger"), 0.0f);
    gm().Resume();
    Frames(1);

    ty::InputEvent key{ty::InputEvent::Type::KeyDown};
    key.key = "Up";
    ty::Input::Push(key);
    Frames(1);
    ty::Input::Push(ty::InputEvent{ty::InputEvent::Type::GamepadLost});
    Frames(2);
    EXPECT_FALSE(gm().pausePanel->activeSelf()) << "the pad that went was not the one in use";
}

TEST_F(FocusPause, TheScreensaverWaitsOnlyWhileDriving) {
    std::vector<bool> told;
    ty::Application::SetScreenSaverControl([&](bool allowed) { told.push_back(allowed); });
    Frames(1);
    EXPECT_FALSE(ty::Application::screenSaverAllowed()) << "driving";
    gm().Pause();
    Frames(1);
    EXPECT_TRUE(ty::Application::screenSaverAllowed()) << "on the pause screen";
    gm().Resume();
    Frames(1);
    EXPECT_FALSE(ty::Application::screenSaverAllowed());
    ty::SceneManager::LoadScene(scenes::kLevelSceneIndex - 1);
    Frames(3);
    EXPECT_TRUE(ty::Application::screenSaverAllowed()) << "in the menus";
    ty::Application::SetScreenSaverControl({});
    // The state at installing, then each change once, in order.
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace tytest
