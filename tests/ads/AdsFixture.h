/*
 * Builds a small engine around the ad components and gives tests the means to drive it frame by
 * frame. SetUp() prepares the store, the settings and the engine but loads no scene; a test first
 * adjusts testAds if it needs to, then calls Boot(), and only then may use ads(), Fire() or
 * HouseShown(). Fire() hands a notification to the simulated network and runs a frame, Step() runs
 * frames alone, and results are read from the components, the store or the captured log. Much of
 * the state is static and outlives a test, so SetUp() resets it and TearDown() detaches the store.
 */
#pragma once
// The ad components as the boot scene carries them, headless, with the simulated networks in
// manual mode (nothing answers unless a test says so) and a fresh preference store per test.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/ADCalling.h"
#include "ads/AdsManager.h"
#include "ads/Downloader.h"
#include "ads/adInitialize.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ads/AdSimulation.h"
#include "platform/services/ads/SocialAds.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiModule.h"
#include "remote_config/FireBaseConfig.h"

namespace tytest {

class AdsFixture : public ::testing::Test {
protected:
    // Read inside Boot()'s scene builder; changing it after Boot() has no effect on the component.
    bool testAds = false;

    void SetUp() override {
        // Process id and test name keep test processes running side by side out of each other's
        // directory. It is removed before use in case an earlier run left one under the same name.
        dir = std::filesystem::temp_directory_path() /
              ("ty_ads_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store.Open((dir / "prefs.json").string());
        ty::PlayerPrefs::Install(&store);
        ty::Log::SetConsole(false);
        ty::Log::ClearCapture();
        // These have to be declared before ConfigureFromSettings() below, which takes the
        // simulation's mode from them.
        ty::Settings::Declare("ads", std::string("manual"));
        ty::Settings::Declare("ads_latency_ms", 300);
        ty::Settings::Declare("ads_fill", 1.0);
        ty::Settings::Declare("remote_config_url", std::string(""));
        // The services keep static state, so values scripted by the previous test would otherwise
        // show up in this one.
        ty::remote::RemoteConfig::Reset();
        ty::analytics::Analytics::Reset();
        ty::ads::AdSimulation::Reset();
        ty::ads::AdSimulation::ConfigureFromSettings(1);
        engine = std::make_unique<ty::Engine>();
        engine->AddModule(std::make_unique<ty::ads::AdsModule>());
        engine->AddModule(std::make_unique<ty::UiModule>());
    }

    // The kept ad object (its store wakes last, as in the boot scene), and a scene holding a
    // Downloader with three house images.
    void Boot() {
        ty::SceneManager::SetBuildScene(0, "boot", [this](ty::Scene& s) {
            ty::GameObject& go = s.CreateObject("AdsManager");
            // The object stays inactive while components are added and fields filled in, so
            // nothing wakes with an empty identifier or the wrong Test_ads. SetActive(true) at the
            // end wakes them together.
            go.SetActive(false);
            go.AddComponent<AdsManager>();
            go.AddComponent<ADCalling>();
            go.AddComponent<ty::ads::SocialBanner>();
            go.AddComponent<ty::ads::SocialRect>();
            go.AddComponent<ty::ads::SocialInterstitial>();
            go.AddComponent<FireBaseConfig>().SetEnabled(false);
            auto& init = go.AddComponent<adInitialize>();
            init.AppID = "ca-app-pub-1234567890123456~1111111111";
            init.BannerId = "ca-app-pub-1234567890123456/2222222222";
            init.AdmobRect = "ca-app-pub-1234567890123456/3333333333";
            init.AdmobRect1 = "ca-app-pub-1234567890123456/4444444444";
            init.InterstitialId = "ca-app-pub-1234567890123456/5555555555";
            init.SplashInterstitial = "ca-app-pub-1234567890123456/6666666666";
            init.admobRewardedVideo = "ca-app-pub-1234567890123456/7777777777";
            init.unityid = "1234567";
            init.BannerURL = "https://house.example.com/banner.png";
            init.RectURL = "https://house.example.com/rect.png";
            init.BannerClickURL = "https://house.example.com/banner-click";
            init.RectClickURL = "https://house.example.com/rect-click";
            init.defaultImageUrl = "https://house.example.com/test.png";
            init.Test_ads = testAds;
            ty::DontDestroyOnLoad(go);
            go.SetActive(true);
            // House pictures without addresses to fetch: the test drives visibility only.
            ty::GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<ty::Canvas>();
            auto& house = s.CreateObject("Downloader").AddComponent<Downloader>();
            house.SetEnabled(false);
            house.Banner = &canvas.CreateChild("HouseBanner").AddComponent<ty::Image>();
            house.RectImage = &canvas.CreateChild("HouseRect").AddComponent<ty::Image>();
            house.Rect1Image = &canvas.CreateChild("HouseRect1").AddComponent<ty::Image>();
            // The pictures start hidden, so HouseShown() returning true means that the code under
            // test raised one.
            for (auto* i : {&house.Banner, &house.RectImage, &house.Rect1Image}) (*i)->gameObject().SetActive(false);
        });
        ty::SceneManager::LoadScene(0);
        // Gives the scene's components two frames to start before the test body goes on.
        Step(2);
    }

    void TearDown() override {
        // The engine goes first, while the store is still installed, so components being destroyed
        // can still reach their preferences. The store is then detached because it is a member of
        // this fixture and dies with it.
        engine.reset();
        ty::PlayerPrefs::Install(nullptr);
        ty::Log::SetConsole(true);
        std::filesystem::remove_all(dir);
    }

    // Each frame advances a fixed 1/60 s, so elapsed time depends on the frame count alone:
    // Step(60) is one second.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    // Matches part of a line anywhere in the log since SetUp() cleared it. A true result does not
    // say when the line was written, and a false one means it has not appeared in this test so
    // far.
    bool Logged(const std::string& text) const {
        for (const auto& l : ty::Log::Captured())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    AdsManager& ads() { return *AdsManager::Instance; }
    // The argument is a pointer to member, such as &Downloader::Banner, applied to the one
    // Downloader. activeSelf() reads the picture's own flag.
    bool HouseShown(ty::Ref<ty::Image> Downloader::*image) {
        return ((*Downloader::Instance).*image)->gameObject().activeSelf();
    }
    // Delivers a network notification and lets the main thread handle it.
    void Fire(const std::string& slot, ty::ads::AdEvent e, const std::string& message = {}) {
        // The slot name is tried as a banner or rectangle view, then as an interstitial; a name
        // that is neither goes to the rewarded video. A failed ASSERT leaves only this helper,
        // skipping the frame below, and the calling test runs on.
        if (auto v = ads().ViewOfSlot(slot)) ASSERT_TRUE(ty::ads::AdSimulation::Fire(*v, e, message)) << slot;
        else if (auto i = ads().InterstitialOfSlot(slot)) ASSERT_TRUE(ty::ads::AdSimulation::Fire(*i, e, message)) << slot;
        else ASSERT_TRUE(ty::ads::AdSimulation::Fire(*ads().rewarded(), e, message)) << slot;
        Step();
    }

    std::filesystem::path dir;
    // Declared before the engine so that it is also destroyed after it.
    ty::PrefStore store;
    std::unique_ptr<ty::Engine> engine;
};

}  // namespace tytest
