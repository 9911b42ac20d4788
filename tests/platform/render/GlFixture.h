#pragma once
// A windowed engine on SDL's offscreen video driver (a real GL context through EGL, no display):
// window, input, UI and render modules, an empty active scene, and pixel read-back helpers.
// The parameter picks OpenGL 3.3 core (false) or OpenGL ES 3.0 (true).
#include <algorithm>
#include <cstdlib>
#include <set>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/window/Window.h"
#include "platform/window/WindowModule.h"
#include "KeepGlDrivers.h"

namespace tytest {

class GlFixture : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The test runner defaults to the dummy driver, which has no GL; offscreen has.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("TY_GLES");
        // Pixel checks compare frames: the 3D scale must not follow the machine's load.
        setenv("TY_RENDER_SCALE", "0.75", 1);
        KeepGlDriversLoaded();
        ty::Input::Reset();
        ty::WindowConfig wc;
        wc.gles = GetParam();
        wc.vsync = false;
        std::string error;
        ASSERT_TRUE(window.Open(wc, error)) << error;
        ty::EngineConfig ec;
        ec.headless = false;
        engine = std::make_unique<ty::Engine>(ec);
        engine->AddModule(std::make_unique<ty::WindowModule>(window));
        engine->AddModule(std::make_unique<ty::InputModule>());
        engine->AddModule(std::make_unique<ty::UiModule>());
        render = &engine->AddModule(std::make_unique<ty::RenderModule>(&window));
        render->keepLastFrame = true;
        ty::SceneManager::SetBuildScene(0, "render-test", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        Step();
    }
    void TearDown() override {
        engine.reset();
        window.Close();
        ty::Input::Reset();
    }

    ty::Scene& scene() { return ty::SceneManager::GetActiveScene(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    int W() const { return render->lastFrameWidth(); }
    int H() const { return render->lastFrameHeight(); }
    // Pixel of the last drawn frame, origin bottom left.
    glm::ivec3 Pixel(int x, int y) const {
        x = std::clamp(x, 0, W() - 1);
        y = std::clamp(y, 0, H() - 1);
        const uint8_t* p = &render->lastFrame()[(static_cast<size_t>(y) * W() + x) * 4];
        return {p[0], p[1], p[2]};
    }
    glm::ivec3 Pixel(glm::vec2 p) const { return Pixel(int(p.x), int(p.y)); }

    ty::Window window;
    std::unique_ptr<ty::Engine> engine;
    ty::RenderModule* render = nullptr;
};

inline std::string Describe(glm::ivec3 c) {
    return std::string("(").append(std::to_string(c.r)).append(", ").append(std::to_string(c.g)).append(", ")
        .append(std::to_string(c.b)).append(")");
}

}  // namespace tytest
