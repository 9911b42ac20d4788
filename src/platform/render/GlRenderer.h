#pragma once
// The OpenGL backend behind RenderModule: uploads meshes and textures, renders the shadow map
// and each camera's view (sky, opaque, transparent, particles), and owns the 2D batch for the
// UI. Uses only what OpenGL 3.3 core and OpenGL ES 3.0 share.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Batch2D.h"
#include "platform/render/GlShader.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Texture.h"

namespace ty {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
struct RenderStats;

class GlRenderer {
public:
    // WebGL2 has no texture swizzle: one-channel atlases are read red-as-alpha in the UI's program.
#ifdef __EMSCRIPTEN__
    static constexpr bool kTextureSwizzle = false;
#else
    static constexpr bool kTextureSwizzle = true;
#endif
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    bool Init(std::string& error);

    // What one frame draws, gathered once and shared by every camera.
    struct SceneList {
        std::vector<DrawItem> items;  // from MeshBatcher
        std::vector<ParticleSystem*> particles;
        Light* light = nullptr;
    };
    // Starts the frame; with `scene3d` the 3D passes that follow draw at the render scale (a
    // frame of UI alone draws straight into the window).
    void BeginFrame(int width, int height, bool scene3d);
    void RenderShadows(const SceneList& scene, const Camera* focus, RenderStats& stats);
    void RenderCamera(const Camera& cam, const SceneList& scene, RenderStats& stats);
    // Ends the 3D passes: a scaled scene is stretched over the window, where the UI then draws
    // at full resolution.
    void EndScene();
    // Instead of BeginFrame and the 3D passes: the last 3D picture drawn is copied over the
    // window again. False (nothing drawn) when there is none kept.
    bool BeginHeldFrame(int width, int height);
    // Share of the window's width and height the 3D passes draw (0.5-1). On software GL it is
    // 0.75 (1 at the high quality level), or 0.5 while frames run over the budget, unless
    // TY_RENDER_SCALE fixes it; elsewhere 1.
    float renderScale() const { return renderScale_; }
    // The time since the previous frame, for the automatic render scale.
    void NoteFrameTime(double ms);
    // Quality level: on software GL medium unless TY_RENDER_QUALITY=low|medium|high says
    // otherwise, high elsewhere.
    RenderQuality quality() const { return quality_; }
    void SetQuality(RenderQuality q);
    // Multisampled edges where the GL offers them (on by default).
    void SetAntiAliasing(bool on);
    int antiAliasingSamples() const { return msaaSamples_; }
    // Keeps the render scale at its level's size (while frame times choose the level).
    void HoldRenderScale(bool hold);
    // Times the static casters' shadow was drawn (once per level load while the view holds).
    long long staticShadowRenders() const { return staticShadowRenders_; }
    Batch2D& ui() { return *ui_; }
    MeshBatcher& batcher() { return batcher_; }
    // Reads the whole frame (RGBA, bottom row first).
    void ReadPixels(std::vector<uint8_t>& out, int& w, int& h);

    // Makes sure the texture is on the GPU and binds it to `unit`.
    void BindTexture(const Texture& tex, int unit);
    unsigned context() const { return context_; }

    // One step of the warm-up: draws a tiny mesh with one program variant (or a few) in the
    // state the frames draw it with, into targets the next frame clears or redraws, so the first
    // 3D frame finds them compiled (llvmpipe compiles a variant at its first draw in a given
    // state, not at link, and again for each way a texture is sampled). Also makes the scaled
    // scene target and the static shadow map and uploads the built-in textures. False once
    // nothing is left.
    bool WarmUpStep(int windowWidth, int windowHeight);
    bool gles() const { return gles_; }

private:
    void Upload(Mesh& m);
    void DrawMesh(Mesh& m);
    void DrawSky(const glm::mat4& viewProj, const Light* light);
    void DrawParticles(const SceneList& scene, const Camera& cam, const glm::mat4& viewProj,
                       RenderStats& stats);
    void EmptyTrash();
    bool BindSceneTarget(int width, int height);
    // The scene target at the render scale of a window of this size.
    bool BindScaledSceneTarget(int windowWidth, int windowHeight);
    void BlitSceneTo(int windowWidth, int windowHeight);
    // Where the camera passes draw: the scaled scene target, or the window (0).
    unsigned CameraTarget() const;
    void PlanWarmUp(int windowWidth, int windowHeight);
    void WarmLit(unsigned features, bool transparent);
    void WarmUi(int windowWidth, int windowHeight);

    bool gles_;
    unsigned context_;
    int width_ = 0, height_ = 0;  // of what is being drawn: the scaled scene, then the window
    int windowW_ = 0, windowH_ = 0;
    float renderScale_ = 1.0f;
    bool autoScale_ = false;
    void ApplyQuality();
    RenderQuality quality_ = RenderQuality::High;
    float baseScale_ = 1.0f;    // the level's render scale
    float fixedScale_ = 0.0f;   // TY_RENDER_SCALE (0: none)
    bool multisampledWindow_ = false;
    bool antiAliasing_ = true;
    bool holdScale_ = false;
    int shadowTaps_ = 0;
    std::array<double, 30> recentMs_{};
    size_t recentCount_ = 0;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    // Multisampled anti-aliasing: samples a pixel (0: off), its target at the scene's size.
    bool BindMultisampleTarget();
    int msaaSamples_ = 0, maxSamples_ = 0;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    int msaaW_ = 0, msaaH_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
    bool sceneBound_ = false;
    bool sceneHeld_ = false;          // the scene target holds the last frame's 3D
    bool sceneTargetFailed_ = false;  // incomplete: the 3D draws into the window
    bool UsesSceneTarget() const;
    // Lit program variants by feature bits (kUnlit, kSpec, kReceive, kFog), built on first use.
    GlShader* Lit(unsigned features);
    std::unique_ptr<GlShader> lit_[16];
    std::string litError_;
    GlShader depth_, sky_, particle_;
    bool MakeDepthTarget(unsigned& tex, unsigned& fbo);
    void EnsureStaticShadowTarget();
    void CopyStaticShadow();  // the static casters' depth into the shadow map
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    // The static casters' depth; 0 without image copies (then every caster draws every frame).
    unsigned staticFbo_ = 0, staticTex_ = 0;
    void (*copyImage_)(unsigned, unsigned, int, int, int, int, unsigned, unsigned, int, int, int, int,
                       int, int, int) = nullptr;
    unsigned long long staticSignature_ = 0;
    bool staticValid_ = false;
    long long staticShadowRenders_ = 0;
    // The shadow pass's casters, kept so a frame allocates nothing.
    std::vector<const DrawItem*> shadowStill_, shadowMoving_;
    int shadowSize_ = 1280;  // TY_SHADOW_SIZE overrides
    float shadowWorldTexel_ = 0.0f;
    bool shadowReady_ = false;
    glm::mat4 lightViewProj_{1.0f};
    float shadowTexel_ = 0.0f;
    unsigned emptyVao_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    float maxAniso_ = 0.0f;
    bool software_ = false;  // cheaper sampling for software GL (TY_RENDER_QUALITY=low|high)
    TexturePtr white_, clouds_;
    std::vector<std::function<void()>> warmSteps_;
    size_t warmDone_ = 0;
    bool warmPlanned_ = false;
    std::unique_ptr<Mesh> warmMesh_;
    std::vector<TexturePtr> warmKinds_;  // one texture of each way of sampling
    std::unique_ptr<Batch2D> ui_;
    MeshBatcher batcher_;
};

}  // namespace ty
