#pragma once
// Draws the frame: every enabled camera by depth into its viewport (sky, opaque meshes with the
// directional light's shadow map and fog, transparent meshes, particles), then the UI canvases
// in order (camera canvases over their camera's viewport, overlay canvases on top), then swaps.
// Without a window (headless) the module keeps its state and makes no GL call at all.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/RenderQuality.h"

namespace ty {

class Window;
class GlRenderer;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int uiQuads = 0;
    long long framesDrawn = 0;
    long long staticShadowRenders = 0;  // see GlRenderer::staticShadowRenders
    float renderScale = 1.0f;           // of the last frame's 3D passes
    RenderQuality quality = RenderQuality::High;
    int antiAliasingSamples = 0;        // a pixel's edge samples (0: none)
};

class RenderModule : public EngineModule {
public:
    // `window` null means headless. The window must outlive the module.
    explicit RenderModule(Window* window);
    ~RenderModule() override;
    const char* ModuleName() const override { return "render"; }
    // Marks the start of every frame for the frame statistics (headless runs too).
    void PollInput() override;
    void Draw() override;

    bool headless() const { return window_ == nullptr; }
    // One step of the renderer's warm-up (GlRenderer::WarmUpStep), for frames that draw little
    // (the boot splash). False once done, and always without a GL context (headless).
    bool WarmUpStep();
    // Writes a PNG of the next drawn frame to `path`; `done` (optional) gets the outcome.
    // Headless: nothing is drawn, so the request fails at the next Draw with a warning.
    void RequestScreenshot(std::string path,
                           std::function<void(bool ok, const std::string& path)> done = {});
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // While `shown` is active the 3D is not drawn: the last picture drawn stays under the UI
    // (a screen over a course that has been put away).
    void HoldSceneWhile(GameObject& shown) { heldWhile_ = &shown; }
    // The last frame's pixels (RGBA, bottom row first) when `keepLastFrame` is set; for tests.
    bool keepLastFrame = false;
    const std::vector<uint8_t>& lastFrame() const { return lastFrame_; }
    int lastFrameWidth() const { return lastW_; }
    int lastFrameHeight() const { return lastH_; }
    // Whether Draw swaps the window's buffers (off for benchmarks that read back).
    bool swapBuffers = true;
    const RenderStats& stats() const { return stats_; }

private:
    void Capture();
    void DrawUiAndPresent(int w, int h);
    // Reads the quality and anti-aliasing preferences; chooses and stores the level from the
    // first 3D frames' times while none is stored.
    void FollowQuality(bool scene3d, double frameMs);
    Window* window_;
    std::unique_ptr<GlRenderer> gl_;
    RenderStats stats_;
    std::chrono::steady_clock::time_point lastDraw_;
    std::string screenshotPath_;
    std::function<void(bool, const std::string&)> screenshotDone_;
    std::vector<uint8_t> lastFrame_;
    int lastW_ = 0, lastH_ = 0;
    bool qualityRead_ = false;
    Ref<GameObject> heldWhile_;
    std::optional<QualityChooser> chooser_;
};

}  // namespace ty
