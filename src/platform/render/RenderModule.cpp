/*
 * Runs a frame from scene to screen: it collects active mesh renderers and particles, batches
 * them, draws shadows and then each camera, and finishes with the UI, an optional capture and the
 * buffer swap. A held frame skips the scene work and goes straight to the UI. The time between
 * draws steers the render quality until a level is settled and stored. Without a working renderer,
 * Draw only answers a pending screenshot request.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <stb/stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameStats.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiModule.h"
#include "platform/window/Window.h"

namespace ty {

// A missing or closed window and a failed Init both leave gl_ null, which is what the other
// methods test. A non-null gl_ therefore also means window_ is set.
RenderModule::RenderModule(Window* window) : window_(window) {
    FrameStats::BeginRun();
    if (!window_ || !window_->isOpen()) {
        window_ = nullptr;
        return;
    }
    gl_ = std::make_unique<GlRenderer>(window_->isGles());
    std::string error;
    if (!gl_->Init(error)) {
        Log::Error("renderer: " + error);
        gl_.reset();
    }
}

RenderModule::~RenderModule() = default;

bool RenderModule::WarmUpStep() { return gl_ && gl_->WarmUpStep(window_->width(), window_->height()); }

void RenderModule::PollInput() { FrameStats::MarkFrameStart(); }

void RenderModule::RequestScreenshot(std::string path,
                                     std::function<void(bool, const std::string&)> done) {
    // The callback is answered at once with false, so a caller waiting for it isn't left hanging.
    if (headless()) {
        Log::Warning("screenshot " + path + " skipped: nothing is drawn in a headless run");
        if (done) done(false, path);
        return;
    }
    screenshotPath_ = std::move(path);
    screenshotDone_ = std::move(done);
}

void RenderModule::Draw() {
    if (!gl_) {
        if (!screenshotPath_.empty()) {
            Log::Warning("screenshot " + screenshotPath_ + " skipped: no renderer");
            // The request is moved out and cleared before the callback runs, so a callback that
            // asks for another screenshot doesn't have it wiped. The explicit clear matters
            // because an empty path means nothing is pending.
            auto done = std::move(screenshotDone_);
            const std::string path = std::move(screenshotPath_);
            screenshotPath_.clear();
            if (done) done(false, path);
        }
        return;
    }
    stats_.cameras = stats_.drawCalls = stats_.triangles = stats_.uiQuads = 0;
    const auto now = std::chrono::steady_clock::now();
    const double frameMs = std::chrono::duration<double, std::milli>(now - lastDraw_).count();
    // The first frame has no earlier draw to measure from.
    if (stats_.framesDrawn > 0) gl_->NoteFrameTime(frameMs);
    lastDraw_ = now;
    const int w = window_->width(), h = window_->height();

    // While the held object stays active, the renderer shows its held picture and the scene isn't
    // collected. Once the object goes inactive the reference is dropped, and if BeginHeldFrame
    // refuses, the full path below runs.
    GameObject* held = heldWhile_.TryGet();
    if (held && !held->activeInHierarchy()) heldWhile_ = nullptr;
    if (held && held->activeInHierarchy() && gl_->BeginHeldFrame(w, h)) {
        DrawUiAndPresent(w, h);
        return;
    }
    GlRenderer::SceneList scene;
    Engine& engine = Engine::Current();
    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>())
        if (r->mesh && !r->mesh->indices.empty() && r->isActiveAndEnabled()) renderers.push_back(r);
    // The items point into the batcher and the renderers, so the scene list is kept local to this
    // call.
    gl_->batcher().Build(renderers, scene.items);
    for (ParticleSystem* p : engine.FindObjectsOfType<ParticleSystem>())
        if (p->isActiveAndEnabled() && p->particleCount() > 0) scene.particles.push_back(p);
    scene.light = Light::main();

    const auto cameras = Camera::allCameras();
    const bool scene3d = !cameras.empty() && !scene.items.empty();
    // Level changes come before BeginFrame, so one frame isn't drawn with two levels. Frames
    // without cameras or meshes don't count towards the measurement.
    FollowQuality(scene3d && stats_.framesDrawn > 0, frameMs);
    gl_->BeginFrame(w, h, scene3d);
    if (!cameras.empty()) {
        // Shadows come first because the lit surfaces drawn by the cameras sample them.
        gl_->RenderShadows(scene, Camera::main(), stats_);
        for (Camera* cam : cameras) gl_->RenderCamera(*cam, scene, stats_);
    }
    gl_->EndScene();
    DrawUiAndPresent(w, h);
}

// Shared ending of held and full frames, so the UI stays live over a held picture.
void RenderModule::DrawUiAndPresent(int w, int h) {
    if (const UiModule* ui = UiModule::Current()) {
        Batch2D& batch = gl_->ui();
        batch.Begin(w, h);
        UiPainter::Paint(batch, *ui, w, h);
        batch.End();
        stats_.uiQuads = batch.quadsThisFrame();
        stats_.drawCalls += batch.drawCallsThisFrame();
    }
    ++stats_.framesDrawn;
    stats_.staticShadowRenders = gl_->staticShadowRenders();
    stats_.renderScale = gl_->renderScale();
    stats_.quality = gl_->quality();
    stats_.antiAliasingSamples = gl_->antiAliasingSamples();
    // Must come before the swap, after which the back buffer's contents are undefined.
    if (keepLastFrame || !screenshotPath_.empty()) Capture();
    if (swapBuffers) window_->SwapBuffers();
    FrameStats::MarkPresented();
}

namespace {
#ifdef __EMSCRIPTEN__
// A page's frames come at the display's pace: a level that holds 60 Hz gives 16.7 ms, one
// that misses it 33 ms.
constexpr double kQualityBudgetMs = 1000.0 / 40.0;
#else
// A level may take half a 60 Hz frame: the rest is the game's, the driver's and the slack for
// busier scenes (the render scale still drops on a slow stretch).
constexpr double kQualityBudgetMs = 1000.0 / 120.0;
#endif
}  // namespace

// The first call with preferences installed picks one of three ways: the environment variable
// keeps the current level, a stored name sets it, and otherwise a chooser starts measuring. Later
// calls feed the chooser until it settles.
void RenderModule::FollowQuality(bool scene3d, double frameMs) {
    if (!PlayerPrefs::Installed()) return;
    // Read on each call, so a changed setting applies without a restart; it is on when nothing is
    // stored.
    gl_->SetAntiAliasing(PlayerPrefs::GetInt(kAntiAliasPrefKey, 1) != 0);
    if (!qualityRead_) {
        qualityRead_ = true;
        // TY_RENDER_QUALITY fixes the level for this run (tests, screenshots, benchmarks).
        if (std::getenv("TY_RENDER_QUALITY")) return;
        if (const auto stored = ParseQuality(PlayerPrefs::GetString(kQualityPrefKey))) {
            gl_->SetQuality(*stored);
            return;
        }
        chooser_.emplace(gl_->quality(), kQualityBudgetMs);
        // The level's own render scale while it is measured, or a drop would hide its cost.
        gl_->HoldRenderScale(true);
    }
    // The test order matters: Note isn't called for frames without a 3D scene, so cheap menu
    // frames can't sway the choice.
    if (!chooser_ || !scene3d || !chooser_->Note(frameMs)) return;
    gl_->SetQuality(chooser_->quality());
    if (!chooser_->settled()) return;
    const char* name = QualityName(chooser_->quality());
    Log::Info(std::string("render quality: ") + name);
    PlayerPrefs::SetString(kQualityPrefKey, name);
    PlayerPrefs::Save();
    // The stored name spares the next run the measuring. Freeing the scale and dropping the
    // chooser ends it for this run.
    gl_->HoldRenderScale(false);
    chooser_.reset();
}

// Refreshes lastFrame_ even when no screenshot is pending, which is what keepLastFrame relies on.
void RenderModule::Capture() {
    gl_->ReadPixels(lastFrame_, lastW_, lastH_);
    if (screenshotPath_.empty()) return;
    const std::string path = std::move(screenshotPath_);
    screenshotPath_.clear();
    auto done = std::move(screenshotDone_);
    screenshotDone_ = nullptr;
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself; it shows up as a failed write below.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // PNG rows run top to bottom; GL's run bottom to top.
    const auto row = static_cast<size_t>(lastW_) * 4;
    // With a height of 3, output row 0 copies source row 2, row 1 stays in place and row 2 takes
    // row 0.
    std::vector<uint8_t> flipped(lastFrame_.size());
    for (int y = 0; y < lastH_; ++y)
        std::copy_n(lastFrame_.data() + static_cast<size_t>(lastH_ - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
    const bool ok = stbi_write_png(path.c_str(), lastW_, lastH_, 4, flipped.data(),
                                   static_cast<int>(row)) != 0;
    if (ok)
        Log::Info("screenshot " + path);
    else
        Log::Error("cannot write the screenshot " + path);
    // Called last, when the request is already cleared, so the callback may queue a new one.
    if (done) done(ok, path);
}

}  // namespace ty
