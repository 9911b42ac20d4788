#pragma once
// A headless engine with the input, UI, audio (state only) and ads modules, the simulation
// configured through the build settings, and a recorder that notes every notification: which
// thread ran it, in which frame, and in which frame what it posted to the main thread ran.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/services/ads/AdSimulation.h"
#include "platform/services/ads/PrimaryAds.h"
#include "platform/services/ads/SocialAds.h"
#include "platform/services/ads/VideoAds.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "support/PointerTap.h"

namespace tytest {

inline const std::string kBannerUnit = "ca-app-pub-3940256099942544/6300978111";
inline const std::string kInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
inline const std::string kRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

// One notification as a handler saw it.
struct Note {
    std::string what;
    std::thread::id thread;
    long long frame = 0;         // Time::frameCount() when the handler ran
    long long appliedFrame = 0;  // when its main-thread follow-up ran (0: not yet)
};

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ty::Log::SetConsole(false);
        ty::Log::ClearCapture();
        ty::Input::Reset();
        ty::ads::AdSimulation::Reset();
        ty::AudioListener::pause = false;
        Configure("auto", 300, 1.0);
        engine = std::make_unique<ty::Engine>(config());
        // In the game's order: full-screen ads take the pointer before the UI does.
        engine->AddModule(std::make_unique<ty::InputModule>());
        ads = &engine->AddModule(std::make_unique<ty::ads::AdsModule>());
        ui = &engine->AddModule(std::make_unique<ty::UiModule>());
        engine->AddModule(std::make_unique<ty::AudioModule>(false));
        ty::SceneManager::SetBuildScene(0, "ads-test", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        Step();
        mainThread = std::this_thread::get_id();
    }
    void TearDown() override {
        ty::MainThreadQueue::Drain();  // follow-ups of notifications fired after the last frame
        engine.reset();
        ty::ads::AdSimulation::Reset();
        ty::Settings::Reset();
        ty::Input::Reset();
        ty::Log::SetConsole(true);
    }

    // Windowed runs (headless = false) draw nothing here: no render module is installed.
    virtual ty::EngineConfig config() const { return {}; }

    static void Configure(const std::string& mode, int latencyMs, double fill, uint64_t seed = 1) {
        ty::Settings::Reset();
        ty::Settings::Declare("ads", mode);
        ty::Settings::Declare("ads_latency_ms", latencyMs);
        ty::Settings::Declare("ads_fill", fill);
        ty::ads::AdSimulation::ConfigureFromSettings(seed);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    void Seconds(float s) { engine->Simulate(s); }
    static long long Frame() { return ty::Time::frameCount(); }

    // A handler that records itself and posts a follow-up to the main thread.
    ty::ads::Handler Record(const std::string& what) {
        return [this, what] { Noted(what); };
    }
    ty::ads::MessageHandler RecordMessage(const std::string& what) {
        return [this, what](const std::string& m) { Noted(what + ": " + m); };
    }
    void Noted(const std::string& what) {
        notes.push_back({what, std::this_thread::get_id(), ty::Time::frameCount(), 0});
        const size_t i = notes.size() - 1;
        ty::MainThreadQueue::Post([this, i] { notes[i].appliedFrame = ty::Time::frameCount(); });
    }
    std::vector<std::string> Whats() const {
        std::vector<std::string> out;
        for (const Note& n : notes) out.push_back(n.what);
        return out;
    }

    // Every note ran off the main thread, and its follow-up ran in the same frame.
    void ExpectOffMainAndSameFrame() const {
        for (const Note& n : notes) {
            EXPECT_NE(n.thread, mainThread) << n.what;
            EXPECT_EQ(n.appliedFrame, n.frame) << n.what;
        }
    }

    // The overlay object with this name, or nullptr.
    ty::GameObject* OverlayObject(const std::string& name) const {
        ty::GameObject* go = engine->FindObjectByName(name);
        return go && go->activeInHierarchy() ? go : nullptr;
    }
    ty::UiRect ScreenRectOf(const std::string& name) const {
        ty::GameObject* go = OverlayObject(name);
        return go ? ty::RectTransform::ScreenRectOf(*go) : ty::UiRect{};
    }

    void Tap(glm::vec2 p) {
        TapAt(p, [this] { Step(); });
    }

    std::unique_ptr<ty::Engine> engine;
    ty::UiModule* ui = nullptr;
    ty::ads::AdsModule* ads = nullptr;
    std::thread::id mainThread;
    std::vector<Note> notes;
};

}  // namespace tytest
