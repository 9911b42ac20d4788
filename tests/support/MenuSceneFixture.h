/*
 * Starts the game in two stages: scene 0 creates the cash and ad services, then scene 1 builds the
 * menu. The preference store is seeded and installed before either scene loads, so both run over
 * the test's own values. Tests then move time with Step or Simulate, press widgets with Tap, and
 * check the singletons or the captured log, which SetUp empties as its last act.
 */
#pragma once
// A headless engine (input, UI and tween modules) running the game's own boot services and menu
// scene over a fresh preference store in a temporary directory. Tests act on the components'
// operations and read the scene's widgets; `Tap` presses a control as a finger would.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/ADCalling.h"
#include "ads/AdsManager.h"
#include "frontend/MainMenu.h"
#include "frontend/SoundManager.h"
#include "garage/GarageManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiModule.h"
#include "progress/CashManager.h"
#include "progress/LevelManager.h"
#include "scenes/MenuScene.h"
#include "support/PointerTap.h"

namespace tytest {

class MenuSceneTest : public ::testing::Test {
protected:
    // Preferences the test wants in the store before the menu starts.
    virtual void Seed(ty::PrefStore&) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() /
              ("ty-menu-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name comes from the seed and the test name, so a repeated run can meet its own old
        // directory; clearing it keeps stale preferences out.
        fs::remove_all(dir);
        fs::create_directories(dir);
        store.Open((dir / "prefs.json").string());
        // Seed runs before the store is installed, so an override must write through its argument
        // and not through ty::PlayerPrefs.
        Seed(store);
        ty::PlayerPrefs::Install(&store);

        std::string error;
        const char* assets = std::getenv("TY_ASSETS");
        // A failed assertion leaves SetUp here with no engine; TearDown still runs, and resetting
        // the empty pointer does nothing.
        ASSERT_TRUE(ty::Settings::LoadFile(std::string(assets ? assets : TY_SOURCE_ASSETS) + "/settings.json", error))
            << error;
        ty::Application::SetAssetsPath(assets ? assets : TY_SOURCE_ASSETS);
        ty::AudioListener::pause = false;
        ty::Input::Reset();

        engine = std::make_unique<ty::Engine>();
        engine->AddModule(std::make_unique<ty::InputModule>());
        engine->AddModule(std::make_unique<ty::UiModule>());
        engine->AddModule(std::make_unique<ty::TweenModule>());
        ty::SceneManager::SetBuildScene(0, "services", [](ty::Scene& s) {
            ty::GameObject& cash = s.CreateObject("CashManager");
            cash.AddComponent<CashManager>();
            // Loading scene 1 replaces scene 0, so the cash object has to be marked to outlive
            // that load.
            ty::DontDestroyOnLoad(cash);
            s.CreateObject("ADCalling").AddComponent<ADCalling>();
            s.CreateObject("AdsManager").AddComponent<AdsManager>();
        });
        ty::SceneManager::SetBuildScene(1, "menu", scenes::BuildMenuScene);
        ty::SceneManager::SetBuildScene(2, "level", [](ty::Scene& s) { s.CreateObject("LevelMarker"); });
        ty::SceneManager::LoadScene(0);
        Step();
        ty::SceneManager::LoadScene(1);
        Step(3);
        ty::Log::ClearCapture();
    }

    void TearDown() override {
        // The engine goes first, so components are torn down while the preference store is still
        // installed.
        engine.reset();
        ty::PlayerPrefs::Install(nullptr);
        ty::AudioListener::pause = false;
        std::filesystem::remove_all(dir);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    void Simulate(float seconds) { engine->Simulate(seconds); }

    // Loads the menu scene again (as coming back from a level does).
    void ReloadMenu() {
        // The log capture is not cleared here, so lines from before the reload still count in
        // Logged and CountLogged.
        ty::SceneManager::LoadScene(1);
        Step(3);
    }

    // Presses and releases a control at its centre; fails the test when something covers it.
    void Tap(ty::GameObject& go) {
        std::string why;
        // The assertion returns from Tap only; the calling test runs on unless it checks for the
        // failure itself.
        ASSERT_TRUE(ty::UiModule::Current()->CanTap(go, why)) << why;
        TapAt(ty::UiModule::ScreenCenterOf(go), [this] { Step(); });
    }
    ty::GameObject& Named(const std::string& name) {
        ty::GameObject* go = engine->FindObjectByName(name);
        if (!go) throw std::runtime_error("no object named " + name);
        return *go;
    }

    bool Logged(const std::string& text) const {
        for (const auto& l : ty::Log::Captured())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (const auto& l : ty::Log::Captured())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }

    // These accessors read the static pointer on each call without a null check, so use them only
    // once SetUp has loaded the menu, and call them again after ReloadMenu.
    MainMenu& menu() { return *MainMenu::instance; }
    SoundManager& sound() { return *SoundManager::Instance; }
    LevelManager& levels() { return *LevelManager::instance; }
    GarageManager& garage() { return *GarageManager::instance; }

    std::filesystem::path dir;
    ty::PrefStore store;
    std::unique_ptr<ty::Engine> engine;
};

}  // namespace tytest
