/*
 * Boots an engine with hand-advanced frames and registers three build scenes whose lambdas create
 * the objects at load time. SetUp loads the boot scene, whose services object survives later
 * loads; a test then sets the options it needs and calls StartLevel, which runs BuildLevel. That
 * function reads the options, creates plain objects, points the GameManager's fields at them and
 * wakes the manager last. After that the test drives the level with Step or SimulateGame and
 * inspects it through gm() and the captured log.
 */
#pragma once
// A small hand-made level scene (kept for the tests not yet on the real one) for the level-play components, headless: the build list holds a boot scene
// with the kept services (ads hooks, coin service), an empty menu scene at 1 and a compact level
// scene at 2 with every GameManager field wired to plain objects (three levels, two trucks,
// three driving cameras, the HUD widgets and panels). The preference store lives in a fresh
// temporary directory per test.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ADCalling.h"
#include "ads/AdsManager.h"
#include "level_play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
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
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/vehicle/MobileControls.h"
#include "progress/CashManager.h"

namespace tytest {

class CompactLevelFixture : public ::testing::Test {
protected:
    // Scene options read by the level builder at each (re)load.
    bool testLevels = false;
    // This and testTruck are copied to the manager before it wakes. BuildLevel creates two trucks,
    // so testTruck should be 0 or 1.
    int testLevel = 0;
    int testTruck = 0;
    // Sets how many levels are built and, in step with them, how many start positions.
    int levelCount = 3;
    // Extra scene content, run at the end of the level builder.
    std::function<void(ty::Scene&, GameManager&)> extraContent;

    // The order matters: the preference store is installed before the engine exists, so the boot
    // services already find this test's empty store, and every scene is registered before the
    // first load.
    void SetUp() override {
        // The process id keeps test processes running at once apart, and the test name separates
        // tests within one process. The folder is wiped before use because an interrupted run may
        // have left one under the same name.
        dir = std::filesystem::temp_directory_path() /
              ("ty_level_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store.Open((dir / "prefs.json").string());
        ty::PlayerPrefs::Install(&store);
        ty::Input::Reset();
        ty::Haptics::Reset();
        // These flags are static, so they outlive both the scene and the fixture; without the
        // reset, a level won in one test would still count as won in the next.
        GameManager::IsLevelComplete = GameManager::IsLevelFail = GameManager::IsLevelPause = false;

        engine = std::make_unique<ty::Engine>();
        engine->AddModule(std::make_unique<ty::InputModule>());
        engine->AddModule(std::make_unique<ty::UiModule>());
        engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
        ty::SceneManager::SetBuildScene(0, "boot", [](ty::Scene& s) {
            ty::GameObject& services = s.CreateObject("Services");
            services.AddComponent<ADCalling>();
            services.AddComponent<AdsManager>();
            services.AddComponent<CashManager>();
            // Without this the services would go away with the boot scene as soon as scene 1 or 2
            // replaced it.
            ty::DontDestroyOnLoad(services);
        });
        ty::SceneManager::SetBuildScene(1, "menu", [](ty::Scene& s) { s.CreateObject("Menu"); });
        // The builder captures the fixture rather than copies of its options, so changing
        // testTruck between two loads takes effect at the second one.
        ty::SceneManager::SetBuildScene(2, "level", [this](ty::Scene& s) { BuildLevel(s); });
        ty::SceneManager::LoadScene(0);
        Step();
    }

    // The engine goes first, while the store is still installed, so that code running as its
    // objects are destroyed can still reach the preferences. The store is then uninstalled because
    // the global pointer would otherwise outlive this fixture's member.
    void TearDown() override {
        engine.reset();
        ty::PlayerPrefs::Install(nullptr);
        ty::Input::Reset();
        std::filesystem::remove_all(dir);
    }

    // Loads the level scene and runs its first frame (GameManager's Start).
    void StartLevel() {
        ty::SceneManager::LoadScene(2);
        Step(2);
        // Drops what was logged while booting and building, so Logged and LogLinesWith report only
        // what the test itself causes.
        ty::Log::ClearCapture();
    }

    // Runs frames until the scene that is active now has been replaced by scene `index` and the
    // new scene has run its first frame; false after 4 s.
    bool RunUntilSceneReplaced(int index) {
        // The reference turns null when its object is destroyed, which proves the old scene is
        // gone. The build index alone could not show that: a restart goes from scene 2 to scene 2,
        // so the check would pass at once. The active scene needs at least one root object.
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

    // Each frame is given a fixed 1/60 s whatever the real clock says, so 30 steps are half a
    // second of unscaled time on a machine of any speed.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    // Runs frames until `seconds` of game time have passed (at the current time scale).
    void SimulateGame(float seconds) {
        // Needs a time scale above zero, since the loop waits for game time to advance. At scale
        // 0.5, one second takes about 120 frames; the end is overshot by up to one frame.
        float end = ty::Time::time() + seconds;
        while (ty::Time::time() < end) Step();
    }

    // Looks the instance up at each call. A reference kept across a reload would point to the
    // destroyed manager, so call this again after a scene change; a level must be loaded.
    GameManager& gm() { return *GameManager::Instance; }

    bool Logged(const std::string& text) const {
        for (const auto& l : ty::Log::Captured())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Returns copies in the order of capture, so they stay valid after the capture is cleared.
    std::vector<std::string> LogLinesWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& l : ty::Log::Captured())
            if (l.text.find(text) != std::string::npos) out.push_back(l.text);
        return out;
    }

    // UI element under `parent`, centred at `centre` (canvas units from the parent's centre).
    static ty::GameObject& Element(ty::GameObject& parent, const std::string& name, glm::vec2 centre,
                                   glm::vec2 size, bool image = true) {
        // Pass false for `image` when the caller adds its own graphic, as the text labels below
        // do.
        ty::GameObject& go = parent.CreateChild(name);
        auto& rt = go.AddComponent<ty::RectTransform>();
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        if (image) go.AddComponent<ty::Image>();
        return go;
    }
    // Fills its parent. Children added to an inactive panel stay hidden until the panel is shown,
    // whatever their own active flag says.
    static ty::GameObject& Panel(ty::GameObject& parent, const std::string& name, bool active) {
        ty::GameObject& go = parent.CreateChild(name);
        ty::RectTransform::Of(go).Stretch();
        go.SetActive(active);
        return go;
    }

    // Runs again at each load of scene 2, so every object is new after a restart. The scene owns
    // them; the manager's fields only refer to them.
    void BuildLevel(ty::Scene& s) {
        ty::GameObject& managerObject = s.CreateObject("GameManager");
        managerObject.SetActive(false);  // woken once every field is set
        auto& g = managerObject.AddComponent<GameManager>();
        g.IstestLevels = testLevels;
        g.currentLevelNumber = testLevel;
        g.currentTruckIndex = testTruck;

        ty::GameObject& canvasObject = s.CreateObject("Canvas");
        g._canvas = &canvasObject.AddComponent<ty::Canvas>();

        ty::GameObject& hud = Panel(canvasObject, "gamePlayPanel", true);
        g.gamePlayPanel = &hud;
        for (int i = 0; i < 3; ++i)
            g.lifeCoutnTruck.push_back(&Element(hud, "life" + std::to_string(i), {-560.0f + 50.0f * i, 320.0f}, {40, 40}));
        g.levelNumber = &Element(hud, "levelNumber", {0, 320}, {200, 50}, false).AddComponent<ty::Text>();
        // One element serves two references: the manager holds the object, while MobileControls
        // holds its HoldButton. Keep both on the same element, or hiding one would not affect the
        // pedal the controls read.
        ty::GameObject& brake = Element(hud, "BrakeButton", {-500, -250}, {140, 140});
        auto& brakePedal = brake.AddComponent<ty::HoldButton>();
        g.BrakeButton = &brake;
        auto& controls = hud.CreateChild("MobileControls").AddComponent<ty::MobileControls>();
        controls.brakePedal = &brakePedal;
        g.mobileControls = &controls;
        ty::GameObject& gear = Element(hud, "gearScrollbar", {-300, -200}, {80, 240});
        auto& bar = gear.AddComponent<ty::Scrollbar>();
        bar.direction = ty::ScrollbarDirection::TopToBottom;
        g.gearScrollbar = &bar;
        ty::GameObject& handleObject = Element(gear, "handle", {0, 0}, {80, 80});
        // The scrollbar's handle rectangle and the manager's `handle` are the same object, so a
        // change made through one is seen through the other.
        bar.handleRect = &ty::RectTransform::Of(handleObject);
        g.handle = &handleObject;
        // The gear sprites, like the two engine sprites below, differ only in their first
        // argument, so tests must tell them apart by identity and not by look.
        g.gearForward = ty::Sprite::Create("gearForward", "white", {4, 4});
        g.gearBackward = ty::Sprite::Create("gearBackward", "white", {4, 4});
        ty::GameObject& engineButton = Element(hud, "start_OffButton", {300, -250}, {120, 120});
        g.start_OffButton = &engineButton.AddComponent<ty::Button>();
        g.start_sprite = ty::Sprite::Create("start_sprite", "white", {4, 4});
        g.off_sprite = ty::Sprite::Create("off_sprite", "white", {4, 4});
        g.start_engine = &hud.CreateChild("start_engine");
        g.off_engine = &hud.CreateChild("off_engine");
        g.off_engine->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            ty::GameObject& highlight = Element(hud, "SelectedImagebg" + std::to_string(i), {400.0f + 60.0f * i, 300}, {50, 50});
            highlight.SetActive(false);
            g.SelectedImagebg.push_back(&highlight);
        }
        ty::GameObject& fov = Element(hud, "camFarViewSlider", {500, 0}, {40, 300});
        auto& fovSlider = fov.AddComponent<ty::Slider>();
        // The limits are set before the value so that 60 is placed within 30 to 90 and not within
        // the slider's default range. It equals the field of view given to the driving cameras
        // below, so slider and cameras start in agreement.
        fovSlider.SetMinValue(30.0f);
        fovSlider.SetMaxValue(90.0f);
        fovSlider.SetValueWithoutNotify(60.0f);
        g.camFarViewSlider = &fovSlider;

        g.ReverseCam = &Panel(canvasObject, "ReverseCam", false);
        g.pausePanel = &Panel(canvasObject, "pausePanel", false);
        g.levelFailPanel = &Panel(canvasObject, "levelFailPanel", false);
        ty::GameObject& complete = Panel(canvasObject, "levelCompletePanel", false);
        g.levelCompletePanel = &complete;
        g.coinsEarned = &Element(complete, "coinsEarned", {0, 50}, {200, 50}, false).AddComponent<ty::Text>();
        g.coinsBonus = &Element(complete, "coinsBonus", {0, 0}, {200, 50}, false).AddComponent<ty::Text>();
        ty::GameObject& next = Element(complete, "nextButton", {0, -100}, {200, 80});
        next.AddComponent<ty::Button>();
        g.nextButton = &next;
        ty::GameObject& loading = Panel(canvasObject, "loadingPanel", false);
        g.loadingPanel = &loading;
        g.loading_slider = &Element(loading, "loading_slider", {0, -200}, {600, 30}).AddComponent<ty::Slider>();
        ty::GameObject& box = Panel(canvasObject, "messageBox", false);
        g.messageBox = &box;
        g.message_text = &Element(box, "message_text", {0, 0}, {600, 80}, false).AddComponent<ty::Text>();

        for (int i = 0; i < 3; ++i) {
            ty::GameObject& cam = s.CreateObject("DrivingCam" + std::to_string(i));
            auto& c = cam.AddComponent<ty::Camera>();
            c.fieldOfView = 60.0f;
            // Only the first driving camera starts enabled; the level-complete camera and the
            // trucks' rear cameras start disabled, leaving one enabled camera in the scene built
            // here.
            c.SetEnabled(i == 0);
            g.allCams.push_back(&c);
        }
        ty::GameObject& completeCam = s.CreateObject("levelCompleteCam");
        g.levelCompleteCam = &completeCam.AddComponent<ty::Camera>();
        g.levelCompleteCam->SetEnabled(false);

        // allTrucks and reverseCam are filled in step, so the same index gives a truck and its own
        // rear camera. The trucks are bare tagged objects without a body or a controller; a test
        // that needs those adds them through extraContent.
        for (int i = 0; i < 2; ++i) {
            ty::GameObject& truck = s.CreateObject("Truck" + std::to_string(i));
            truck.SetTag("Player");
            truck.SetActive(false);
            ty::GameObject& rear = truck.CreateChild("ReverseCamera");
            auto& rc = rear.AddComponent<ty::Camera>();
            rc.SetEnabled(false);
            g.allTrucks.push_back(&truck);
            g.reverseCam.push_back(&rc);
        }
        for (int i = 0; i < levelCount; ++i) {
            ty::GameObject& level = s.CreateObject("Level " + std::to_string(i + 1));
            g.AllLevels.push_back(&level);
            ty::GameObject& start = s.CreateObject("Start" + std::to_string(i));
            // Each start has its own position and heading, so a test can tell which one was used:
            // for i = 2, "Level 3" pairs with a start at (20, 0.5, 5) turned 180 degrees.
            start.transform().SetPosition({10.0f * i, 0.5f, 5.0f});
            start.transform().SetEulerAngles({0.0f, 90.0f * i, 0.0f});
            g.playerStartPostion.push_back(&start.transform());
        }
        ty::GameObject& particles = s.CreateObject("winParticleEffect");
        particles.SetActive(false);
        g.winParticleEffect = &particles;

        // Runs while the manager is still asleep, so a test can replace or clear any field before
        // the manager first sees it.
        if (extraContent) extraContent(s, g);
        managerObject.SetActive(true);
    }

    std::filesystem::path dir;
    // Declared before the engine, so it is destroyed after it.
    ty::PrefStore store;
    std::unique_ptr<ty::Engine> engine;
};

}  // namespace tytest
