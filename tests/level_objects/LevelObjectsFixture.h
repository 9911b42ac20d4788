/*
 * Base for tests that need running physics and tweens: it builds a fresh engine for each test and
 * advances it in fixed frames of 1/60 s. SetUp adds the modules before loading the scene, runs one
 * frame and then clears the captured log, so Logged finds what the test itself caused. That first
 * frame also counts toward the engine's running time.
 */
#pragma once
// A headless engine with physics and tweens, an empty active scene, and the log captured.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/tween/TweenModule.h"

namespace tytest {

class LevelObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ty::Log::SetConsole(false);
        engine = std::make_unique<ty::Engine>();
        engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
        engine->AddModule(std::make_unique<ty::TweenModule>());
        ty::SceneManager::SetBuildScene(0, "level-objects-test", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        Step();
        ty::Log::ClearCapture();
    }
    void TearDown() override {
        engine.reset();
        ty::Log::SetConsole(true);
    }

    ty::Scene& scene() { return ty::SceneManager::GetActiveScene(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    // Rounds to the nearest whole frame: 1.5 s gives 90 frames, and anything under half a frame
    // gives none.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static bool Logged(const std::string& text) {
        for (auto& l : ty::Log::Captured())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    static size_t Errors() { return ty::Log::errorCount(); }

    std::unique_ptr<ty::Engine> engine;
};

}  // namespace tytest
