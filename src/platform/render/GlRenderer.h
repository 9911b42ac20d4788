#pragma once
// The OpenGL backend behind RenderModule: uploads meshes and textures, renders the shadow map
// and each camera's view (sky, opaque, transparent, particles), and owns the 2D batch for the
// UI. Uses only what OpenGL 3.3 core and OpenGL ES 3.0 share.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Batch2D.h"
#include "platform/render/GlShader.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace ty {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
struct RenderStats;

class GlRenderer {
public:
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    bool Init(std::string& error);

    // What one frame draws, gathered once and shared by every camera.
    struct SceneList {
        std::vector<MeshRenderer*> renderers;
        std::vector<ParticleSystem*> particles;
        Light* light = nullptr;
    };
    void BeginFrame(int width, int height);
    void RenderShadows(const SceneList& scene, const Camera* focus, RenderStats& stats);
    void RenderCamera(const Camera& cam, const SceneList& scene, RenderStats& stats);
    Batch2D& ui() { return *ui_; }
    // Reads the whole frame (RGBA, bottom row first).
    void ReadPixels(std::vector<uint8_t>& out, int& w, int& h);

    // Makes sure the texture is on the GPU and binds it to `unit`.
    void BindTexture(const Texture& tex, int unit);
    unsigned context() const { return context_; }
    bool gles() const { return gles_; }

private:
    void Upload(Mesh& m);
    void DrawMesh(Mesh& m);
    void DrawSky(const Camera& cam, const glm::mat4& viewProj);
    void DrawParticles(const SceneList& scene, const Camera& cam, const glm::mat4& viewProj,
                       RenderStats& stats);
    void EmptyTrash();

    bool gles_;
    unsigned context_;
    int width_ = 0, height_ = 0;
    GlShader lit_, depth_, sky_, particle_;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 2048;
    bool shadowReady_ = false;
    glm::mat4 lightViewProj_{1.0f};
    float shadowTexel_ = 0.0f;
    unsigned emptyVao_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    float maxAniso_ = 0.0f;
    TexturePtr white_;
    std::unique_ptr<Batch2D> ui_;
};

}  // namespace ty
