#pragma once
// The level scene as the game builds it, for the level-play components: the real runtime
// (headless) with the game's build list, the three short test courses and the simulated ad
// networks answering nothing by themselves. The data directory (preference store, log) is fresh
// per test. Tests load the level with StartLevel and drive it frame by frame.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ADCalling.h"
#include "ads/AdsManager.h"
#include "app/Runtime.h"
#include "level_play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/Haptics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/vehicle/MobileControls.h"
#include "scenes/LevelScene.h"
#include "support/TestGame.h"

namespace tytest {

class LevelFixture : public ::testing::Test {
protected:
    // Test-level mode of the level controller (the "test_level" / "test_truck" build settings),
    // read by the level builder at each (re)load.
    bool testLevels = false;
    int testLevel = 0;
    int testTruck = 0;
    // Extra scene content, run once the real builder is done and before the scene's first frame.
    std::function<void(ty::Scene&, GameManager&)> extraContent;

    void SetUp() override {
        ty::Input::Reset();
        ty::Haptics::Reset();
        GameManager::IsLevelComplete = GameManager::IsLevelFail = GameManager::IsLevelPause = false;
        dir = std::filesystem::temp_directory_path() /
              ("ty_level_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // No full-screen ad covers the level unless a test answers for one.
        std::string error;
        ASSERT_TRUE(StartTestGame(runtime, dir, /*testCourses=*/true, error)) << error;
        // The game's own builder, with the test's switches and additions around it.
        ty::SceneManager::SetBuildScene(scenes::kLevelSceneIndex, "Level", [this](ty::Scene& s) {
            std::string ignored;
            ty::Settings::Override("test_level", testLevels ? std::to_string(testLevel) : "-1", ignored);
            ty::Settings::Override("test_truck", std::to_string(testTruck), ignored);
            scenes::BuildLevelScene(s);
            if (!extraContent) return;
            for (ty::GameObject* root : s.GetRootGameObjects())
                if (GameManager* g = root->GetComponent<GameManager>()) return extraContent(s, *g);
            ADD_FAILURE() << "the level scene holds no GameManager";
        });
        Step();  // the boot scene's first frame: the kept services wake
    }

    void TearDown() override {
        StopTestGame(runtime);
        std::string ignored;
        ty::Settings::Override("test_level", "-1", ignored);
        ty::Settings::Override("test_truck", "0", ignored);
        ty::Input::Reset();
        std::filesystem::remove_all(dir);
    }

    // Loads the level scene and runs its first frame (GameManager's Start).
    void StartLevel() {
        ty::SceneManager::LoadScene(scenes::kLevelSceneIndex);
        Step(2);
        ty::Log::ClearCapture();
    }

    // Runs frames until the scene that is active now has been replaced by scene `index` and the
    // new scene has run its first frame; false after 4 s.
    bool RunUntilSceneReplaced(int index) {
        ty::Ref<ty::GameObject> marker = ty::SceneManager::GetActiveScene().GetRootGameObjects().front();
        for (int i = 0; i < 240; ++i) {
            Step();
            if (!marker && ty::SceneManager::GetActiveScene().buildIndex() == index) {
                Step(2);
                return true;
            }
        }
        return false;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(1.0f / 60.0f);
    }
    // Runs frames until `seconds` of game time have passed (at the current time scale).
    void SimulateGame(float seconds) {
        float end = ty::Time::time() + seconds;
        while (ty::Time::time() < end) Step();
    }

    GameManager& gm() { return *GameManager::Instance; }
    ty::Engine& engine() { return runtime.engine(); }
    ty::PrefStore& store() { return runtime.prefs(); }
    ty::GameObject& Named(const std::string& name) {
        ty::GameObject* go = engine().FindObjectByName(name);
        if (!go) throw std::runtime_error("no object named " + name);
        return *go;
    }

    bool Logged(const std::string& text) const {
        for (const auto& l : ty::Log::Captured())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> LogLinesWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& l : ty::Log::Captured())
            if (l.text.find(text) != std::string::npos) out.push_back(l.text);
        return out;
    }

    std::filesystem::path dir;
    app::Runtime runtime;
};

}  // namespace tytest
