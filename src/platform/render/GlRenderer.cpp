#include "platform/render/GlRenderer.h"

// Sections: set-up, resources (textures, meshes, trash), shadow pass, camera pass
// (sky, opaque, transparent, particles), read-back.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GlShaderSources.h"
#include "platform/render/GpuTrash.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureLibrary.h"

namespace ty {

using namespace shaders;

namespace {

constexpr GLenum kMaxAnisotropy = 0x84FF;
constexpr float kSoftwareRenderScale = 0.75f;
constexpr float kMinRenderScale = 0.5f;
// The frame time the automatic render scale holds: 60 fps.
#ifdef __EMSCRIPTEN__
// A page's frames come at the display's pace (requestAnimationFrame), never faster: there the
// 3D gets smaller only when they fall under 30 a second.
constexpr double kFrameBudgetMs = 1000.0 / 30.0;
#else
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
#endif
// The shadow map's side over the shadow distance: the slack lets it stand still for a while.
constexpr float kShadowMargin = 1.25f;
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;

// Bits that choose a lit shader variant. Their sum is the index into lit_ (0 to 15), so a fifth
// bit would also need a wider mask in Lit and more slots.
enum LitFeature : unsigned { kUnlit = 1, kSpec = 2, kReceive = 4, kFog = 8 };

// The first renderer gets 1 and later ones count up, so a mesh or texture uploaded under an
// earlier renderer no longer matches context_ and is uploaded again.
unsigned NextContextId() {
    static unsigned n = 0;
    return ++n;
}

// Frustum planes (inward normals) of a view-projection matrix.
struct Frustum {
    // Each plane is a normal and an offset: a point is on the inner side when dot(normal, point) +
    // w is not negative.
    glm::vec4 p[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so the transpose makes t[0] to t[3] the rows of m. A clip-space
        // point is inside when -w <= x <= w, which gives the planes row 3 + row 0 and row 3 - row
        // 0, and likewise for y and z.
        const glm::mat4 t = glm::transpose(m);
        p[0] = t[3] + t[0]; p[1] = t[3] - t[0];
        p[2] = t[3] + t[1]; p[3] = t[3] - t[1];
        p[4] = t[3] + t[2]; p[5] = t[3] - t[2];
        // With normals of length 1 the plane test yields world units, which Sphere needs to
        // compare it with a radius.
        for (auto& q : p) q /= glm::length(glm::vec3(q));
    }
    // Errs on the side of drawing: a sphere is rejected only when it lies wholly behind one plane,
    // so one just outside a corner of the frustum can still pass.
    bool Sphere(glm::vec3 c, float r) const {
        for (const auto& q : p)
            if (glm::dot(glm::vec3(q), c) + q.w < -r) return false;
        return true;
    }
};

// Tests the sphere around the mesh's box rather than the box itself, which stays valid under any
// rotation in the model matrix.
bool Visible(const Frustum& f, const DrawItem& d, const glm::mat4& model) {
    const Mesh& m = *d.mesh;
    const glm::vec3 c = glm::vec3(model * glm::vec4((m.boundsMin() + m.boundsMax()) * 0.5f, 1.0f));
    // The columns' lengths are the axis scales. The largest one keeps the sphere around the mesh
    // under uneven scaling: scales of 1, 3 and 2 give 3.
    const float s = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                              glm::length(glm::vec3(model[2]))});
    // Half the box's diagonal is the radius: a box of 2 x 2 x 1 has a diagonal of 3, so 1.5 before
    // scaling.
    return f.Sphere(c, glm::length(m.boundsMax() - m.boundsMin()) * 0.5f * s);
}

}  // namespace

// --- set-up ---

GlRenderer::GlRenderer(bool gles) : gles_(gles), context_(NextContextId()) {
    // Read here because Init sizes the shadow map from it. Text that is not a number becomes 0 in
    // atoi and so ends up as 256.
    if (const char* s = std::getenv("TY_SHADOW_SIZE"))
        shadowSize_ = std::clamp(std::atoi(s), 256, 4096);
}

GlRenderer::~GlRenderer() {
    ui_.reset();
    // Meshes and textures still alive keep names of this context; they are re-made in the next.
    GpuTrash::items().clear();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
    if (staticTex_) glDeleteTextures(1, &staticTex_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
}

bool GlRenderer::Init(std::string& error) {
    if (!depth_.Build(gles_, kDepthVs, kDepthFs, error) ||
        !sky_.Build(gles_, kSkyVs, kSkyFs, error) ||
        !particle_.Build(gles_, kParticleVs, kParticleFs, error))
        return false;

    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && (std::strcmp(e, "GL_EXT_texture_filter_anisotropic") == 0 ||
                  std::strcmp(e, "GL_ARB_texture_filter_anisotropic") == 0))
            glGetFloatv(kMaxAnisotropy, &maxAniso_);
    }
    // Software GL (llvmpipe, what CI and Xvfb give) is bound by fragment work: there the
    // renderer drops anisotropic filtering and samples the shadow map once (hardware 2x2).
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rname = renderer ? renderer : "";
    software_ = rname.find("llvmpipe") != std::string::npos || rname.find("softpipe") != std::string::npos ||
                rname.find("Software") != std::string::npos;
    if (software_) maxAniso_ = 0.0f;
    // Software GL pays for every shaded pixel: the 3D passes draw fewer and are stretched to the
    // window (the UI stays sharp). The quality level sets how many; TY_RENDER_SCALE fixes it.
    quality_ = software_ ? RenderQuality::Medium : RenderQuality::High;
    if (const char* q = std::getenv("TY_RENDER_QUALITY")) quality_ = ParseQuality(q).value_or(quality_);
    if (const char* rs = std::getenv("TY_RENDER_SCALE")) fixedScale_ = std::clamp(std::strtof(rs, nullptr), kMinRenderScale, 1.0f);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = maxSamples;
    // A blit cannot stretch into a multisampled window (TY_MSAA): such a window draws at full
    // size and smooths its own edges.
    GLint windowSamples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &windowSamples);
    multisampledWindow_ = windowSamples > 0;
    if (multisampledWindow_) maxSamples_ = 0;
    ApplyQuality();
    if (!Lit(kReceive | kFog)) {
        error = litError_;
        return false;
    }

    if (!MakeDepthTarget(shadowTex_, shadowFbo_)) {
        Log::Warning("shadow map framebuffer incomplete; drawing without shadows");
    } else {
        // The static world's shadow is kept in a second map (made with the first shadow) and
        // copied under the movers'; that needs image copies (GL 4.3, ARB/EXT/OES_copy_image).
        copyImage_ = gles_ ? (glCopyImageSubDataEXT ? glCopyImageSubDataEXT : glCopyImageSubDataOES)
                           : glCopyImageSubData;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    white_ = TextureLibrary::Get("white");
    clouds_ = TextureLibrary::Get("clouds");
    ui_ = std::make_unique<Batch2D>(*this);
    if (!ui_->Init(gles_, error)) return false;
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) Log::Warning("GL error during set-up: " + std::to_string(err));
    return true;
}

GlShader* GlRenderer::Lit(unsigned features) {
    std::unique_ptr<GlShader>& slot = lit_[features & 15u];
    if (slot) return slot->program() ? slot.get() : nullptr;
    slot = std::make_unique<GlShader>();
    std::string defs;
    defs += "#define UNLIT " + std::to_string((features & kUnlit) ? 1 : 0) + "\n";
    defs += "#define SPEC " + std::to_string((features & kSpec) ? 1 : 0) + "\n";
    defs += "#define RECEIVE " + std::to_string((features & kReceive) ? 1 : 0) + "\n";
    defs += "#define FOG " + std::to_string((features & kFog) ? 1 : 0) + "\n";
    defs += std::string("#define SHADOW_TAPS ") + (shadowTaps_ == 1 ? "1" : "4") + "\n";
    if (!slot->Build(gles_, defs + kLitVs, defs + kLitFs, litError_)) {
        Log::Error("renderer: lit shader variant " + std::to_string(features) + ": " + litError_);
        return nullptr;
    }
    return slot.get();
}

// Makes a square depth texture and a framebuffer around it, and leaves the framebuffer bound on
// success. On failure both names are deleted and set to 0, so callers can test either.
bool GlRenderer::MakeDepthTarget(unsigned& tex, unsigned& fbo) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // 16 bits resolve millimetres over the light's depth range and halve the maps' memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Turns a lookup into a comparison: it tells whether the given depth is at most the stored
    // one, and linear filtering blends the results of neighbouring texels into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment. Unless drawing and reading of colour are switched off, some
    // GL versions report such a framebuffer as incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    fbo = tex = 0;
    return false;
}

// --- resources ---

void GlRenderer::EmptyTrash() {
    for (const GpuTrash::Item& i : GpuTrash::items()) {
        // The same number can belong to a live object of this context, so a name from another one
        // is dropped from the list without a delete.
        if (i.context != context_) continue;
        switch (i.kind) {
        case GpuTrash::Kind::Texture: glDeleteTextures(1, &i.name); break;
        case GpuTrash::Kind::Buffer: glDeleteBuffers(1, &i.name); break;
        case GpuTrash::Kind::VertexArray: glDeleteVertexArrays(1, &i.name); break;
        }
    }
    GpuTrash::items().clear();
}

void GlRenderer::BindTexture(const Texture& ct, int unit) {
    auto& t = const_cast<Texture&>(ct);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (t.gpuContext != context_) {
        glGenTextures(1, &t.gpuId);
        t.gpuContext = context_;
        t.gpuVersion = ~0u;
    }
    glBindTexture(GL_TEXTURE_2D, t.gpuId);
    if (t.gpuVersion == t.version()) return;
    t.gpuVersion = t.version();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.format() == Texture::Format::Alpha8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE, t.pixels().data());
        // Sampled as white with the stored byte as alpha, as an RGBA texture would be (without
        // swizzles, the UI's program reads the red channel as alpha instead).
        if (kTextureSwizzle) {
            for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
                glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
    }
    const GLint wrap = t.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const bool linear = t.filter == Texture::Filter::Linear;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    if (t.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        !linear ? GL_NEAREST_MIPMAP_NEAREST
                        : software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        if (maxAniso_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, std::min(maxAniso_, 8.0f));
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
}

// Brings the mesh's buffers up to date and leaves its vertex array bound on both ways out, which
// DrawMesh relies on.
void GlRenderer::Upload(Mesh& m) {
    if (m.gpuContext != context_) {
        glGenVertexArrays(1, &m.gpuVao);
        glGenBuffers(1, &m.gpuVbo);
        glGenBuffers(1, &m.gpuEbo);
        m.gpuContext = context_;
        m.gpuVersion = ~0u;
    }
    // Comes before the version test because the draw needs it either way, and before the buffers
    // because the element buffer binding is stored in the vertex array.
    glBindVertexArray(m.gpuVao);
    if (m.gpuVersion == m.version()) return;
    m.gpuVersion = m.version();
    glBindBuffer(GL_ARRAY_BUFFER, m.gpuVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.gpuEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    // Offsets follow Vertex by themselves, but the component counts and locations 0 to 3 are fixed
    // here and have to change along with its fields.
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Draws with whatever program and state are current. The null argument is an offset into the
// element buffer that Upload left bound.
void GlRenderer::DrawMesh(Mesh& m) {
    Upload(m);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m.indices.size()), GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::BeginFrame(int width, int height, bool scene3d) {
    windowW_ = width_ = width;
    windowH_ = height_ = height;
    EmptyTrash();
    shadowReady_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    sceneBound_ = false;
    if (scene3d && UsesSceneTarget()) {
        sceneBound_ = BindScaledSceneTarget(width, height);
        if (sceneBound_) {
            width_ = sceneW_;
            height_ = sceneH_;
        }
    }
    glViewport(0, 0, width_, height_);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Every 30 frames the median frame time decides: over 90 % of the budget, the 3D drops to the
// lowest scale; under 45 % there (about 65 % at the usual scale), it goes back. The gap keeps
// it from flipping, and single hitches (a level load) do not move the median.
void GlRenderer::NoteFrameTime(double ms) {
    if (!autoScale_) return;
    recentMs_[recentCount_++ % recentMs_.size()] = ms;
    if (recentCount_ % recentMs_.size()) return;
    std::array<double, 30> sorted = recentMs_;
    std::nth_element(sorted.begin(), sorted.begin() + 15, sorted.end());
    const double median = sorted[15];
    if (median > kFrameBudgetMs * 0.9 && renderScale_ > kMinRenderScale) renderScale_ = kMinRenderScale;
    else if (median < kFrameBudgetMs * 0.45 && renderScale_ < baseScale_) renderScale_ = baseScale_;
}

// What each level costs: the 3D's share of the window on software GL (1 at high, else 0.75,
// which a slow stretch still drops to 0.5), the shadow map's taps (1: the
// hardware's 2x2 compare, 4: a wider soft edge) and the edge samples a pixel: 4 at high, 2 at
// medium, none at low, where software GL spends a third more a frame on even 2 (the stretch
// of the smaller picture over the window softens its edges instead). The setting turns them
// off at any level.
void GlRenderer::ApplyQuality() {
    const bool low = quality_ == RenderQuality::Low;
    baseScale_ = quality_ == RenderQuality::High || !software_ ? 1.0f : kSoftwareRenderScale;
    renderScale_ = fixedScale_ > 0.0f ? fixedScale_ : multisampledWindow_ ? 1.0f : baseScale_;
#ifdef __EMSCRIPTEN__
    // A page's renderer string names the browser ("WebKit WebGL"), never the GPU under it: there
    // the frame times alone decide, starting from full scale.
    const bool followFrames = true;
#else
    const bool followFrames = software_;
#endif
    autoScale_ = followFrames && fixedScale_ <= 0.0f && !multisampledWindow_ && !holdScale_;
    msaaSamples_ = antiAliasing_ && !low ? std::min(quality_ == RenderQuality::High ? 4 : 2, maxSamples_) : 0;
    if (msaaSamples_ < 2) msaaSamples_ = 0;
    const int taps = low ? 1 : 4;
    if (taps != shadowTaps_) {
        shadowTaps_ = taps;
        for (auto& variant : lit_) variant.reset();
    }
    recentCount_ = 0;
}

void GlRenderer::SetQuality(RenderQuality q) {
    if (q == quality_) return;
    quality_ = q;
    ApplyQuality();
}

void GlRenderer::SetAntiAliasing(bool on) {
    if (on == antiAliasing_) return;
    antiAliasing_ = on;
    ApplyQuality();
}

void GlRenderer::HoldRenderScale(bool hold) {
    holdScale_ = hold;
    ApplyQuality();
}

bool GlRenderer::BindSceneTarget(int width, int height) {
    if (!sceneFbo_ || sceneW_ != width || sceneH_ != height) {
        if (!sceneFbo_) {
            glGenFramebuffers(1, &sceneFbo_);
            glGenRenderbuffers(1, &sceneColor_);
            glGenRenderbuffers(1, &sceneDepth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        sceneW_ = width;
        sceneH_ = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("scene framebuffer incomplete; drawing into the window at full resolution");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            renderScale_ = 1.0f;
            fixedScale_ = 1.0f;
            sceneTargetFailed_ = true;
            msaaSamples_ = 0;
            return false;
        }
    }
    if (msaaSamples_ == 0 || !BindMultisampleTarget()) glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    return true;
}

// The camera passes draw into a multisampled twin of the scene target; the end of the scene
// resolves it into the scene target, which is then stretched over the window as before.
bool GlRenderer::BindMultisampleTarget() {
    if (!msaaFbo_ || msaaW_ != sceneW_ || msaaH_ != sceneH_) {
        if (!msaaFbo_) {
            glGenFramebuffers(1, &msaaFbo_);
            glGenRenderbuffers(1, &msaaColor_);
            glGenRenderbuffers(1, &msaaDepth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_RGBA8, sceneW_, sceneH_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_DEPTH24_STENCIL8, sceneW_, sceneH_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        msaaW_ = sceneW_;
        msaaH_ = sceneH_;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("multisampled scene framebuffer incomplete; drawing without anti-aliasing");
            msaaSamples_ = 0;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    return true;
}

bool GlRenderer::BindScaledSceneTarget(int windowW, int windowH) {
    // At 0.75 a window of 1366 x 768 gives 1025 x 576, as 1024.5 rounds up. A side of 0 still
    // gives 1, because storage without a size cannot be drawn into.
    auto scaled = [this](int n) { return std::max(1, static_cast<int>(std::lround(n * renderScale_))); };
    return BindSceneTarget(scaled(windowW), scaled(windowH));
}

void GlRenderer::BlitSceneTo(int windowW, int windowH) {
    if (msaaSamples_ > 0 && msaaFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

unsigned GlRenderer::CameraTarget() const {
    if (msaaSamples_ > 0 && msaaFbo_) return msaaFbo_;
    return sceneFbo_ && UsesSceneTarget() ? sceneFbo_ : 0;
}

// The 3D is drawn into the scene target and copied over the window (stretched when it is
// smaller): the target keeps the picture for a held frame. A multisampled window cannot take
// the copy and is drawn into directly.
bool GlRenderer::UsesSceneTarget() const { return !multisampledWindow_ && !sceneTargetFailed_; }

bool GlRenderer::BeginHeldFrame(int width, int height) {
    if (!sceneHeld_ || !sceneFbo_) return false;
    windowW_ = width_ = width;
    windowH_ = height_ = height;
    EmptyTrash();
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    return true;
}

void GlRenderer::EndScene() {
    sceneHeld_ = sceneBound_;
    if (!sceneBound_) return;
    sceneBound_ = false;
    glDisable(GL_SCISSOR_TEST);
    BlitSceneTo(windowW_, windowH_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = windowW_;
    height_ = windowH_;
    glViewport(0, 0, width_, height_);
}

// --- shadow pass ---

// The static casters' map is made with the first shadow; without it image copies are of no use.
void GlRenderer::EnsureStaticShadowTarget() {
    // Clearing copyImage_ after a failure keeps this from trying again each frame; RenderShadows
    // then draws the still casters along with the moving ones.
    if (copyImage_ && !staticTex_ && !MakeDepthTarget(staticTex_, staticFbo_)) copyImage_ = nullptr;
}

void GlRenderer::CopyStaticShadow() {
    // Both maps come from MakeDepthTarget and so match in size and format, as the copy requires.
    copyImage_(staticTex_, GL_TEXTURE_2D, 0, 0, 0, 0, shadowTex_, GL_TEXTURE_2D, 0, 0, 0, 0, shadowSize_,
               shadowSize_, 1);
}

// The map covers a square ahead of the camera, a little larger than the shadow distance, and
// moves in steps of a quarter of it (whole texels, so shadows do not crawl); while it stays put the static casters' depth is kept in a
// second map and only copied under the moving ones (the truck, arms, forklift) each frame.
void GlRenderer::RenderShadows(const SceneList& scene, const Camera* focus, RenderStats& stats) {
    if (!shadowFbo_ || !scene.light || !scene.light->shadows || !focus) return;
    const Light& light = *scene.light;
    const glm::vec3 dir = glm::normalize(light.transform().forward());
    const float side = std::max(light.shadowDistance, 1.0f);
    const float half = side * 0.5f * kShadowMargin;
    const Transform& ct = focus->transform();
    glm::vec3 centre = ct.position() + ct.forward() * (side * 0.4f);

    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(up, dir));
    const glm::vec3 lup = glm::cross(dir, right);
    const float step = side * (kShadowMargin - 1.0f);
    auto snap = [step](float v) { return std::round(v / step) * step; };
    centre = right * snap(glm::dot(centre, right)) + lup * snap(glm::dot(centre, lup)) +
             dir * snap(glm::dot(centre, dir));
    const float depthRange = side * 2.0f + 100.0f;
    const glm::vec3 eye = centre - dir * (depthRange * 0.5f);
    const glm::mat4 view = glm::lookAt(eye, centre, lup);
    const glm::mat4 proj = glm::ortho(-half, half, -half, half, 0.1f, depthRange);
    lightViewProj_ = proj * view;
    shadowTexel_ = 1.0f / static_cast<float>(shadowSize_);
    shadowWorldTexel_ = half * 2.0f / static_cast<float>(shadowSize_);

    EnsureStaticShadowTarget();
    const Frustum fr(lightViewProj_);
    std::vector<const DrawItem*>& still = shadowStill_;
    std::vector<const DrawItem*>& moving = shadowMoving_;
    still.clear();
    moving.clear();
    unsigned long long sig = 1469598103934665603ull;
    auto mix = [&sig](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) sig = (sig ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    mix(&lightViewProj_, sizeof lightViewProj_);
    for (const DrawItem& d : scene.items) {
        if (!d.castShadows || d.material->transparent || !Visible(fr, d, d.model)) continue;
        if (d.moving || !staticTex_) {
            moving.push_back(&d);
            continue;
        }
        still.push_back(&d);
        const unsigned v = d.mesh->version();
        mix(&d.mesh, sizeof d.mesh);
        mix(&v, sizeof v);
        mix(&d.model, sizeof d.model);
    }

    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glViewport(0, 0, shadowSize_, shadowSize_);
    depth_.Use();
    auto casters = [&](const std::vector<const DrawItem*>& items) {
        for (const DrawItem* d : items) {
            depth_.Set("uMvp", lightViewProj_ * d->model);
            DrawMesh(*d->mesh);
            ++stats.drawCalls;
        }
    };
    if (staticTex_ && (!staticValid_ || sig != staticSignature_)) {
        glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        casters(still);
        staticSignature_ = sig;
        staticValid_ = true;
        ++staticShadowRenders_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    if (staticTex_)
        CopyStaticShadow();
    else
        glClear(GL_DEPTH_BUFFER_BIT);
    casters(moving);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneBound_ ? CameraTarget() : 0);
    glViewport(0, 0, width_, height_);
    shadowReady_ = true;
}

// --- camera pass ---

void GlRenderer::DrawSky(const glm::mat4& viewProj, const Light* light) {
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    sky_.Use();
    sky_.Set("uInvViewProj", glm::inverse(viewProj));
    sky_.Set("uTop", RenderSettings::skyTopColor);
    sky_.Set("uHorizon", RenderSettings::skyHorizonColor);
    sky_.Set("uGround", RenderSettings::skyGroundColor);
    // The disc stands where the light comes from; a light from below the horizon shows none.
    const glm::vec3 toSun = light ? -glm::normalize(light->transform().forward()) : glm::vec3(0, 1, 0);
    sky_.Set("uSunDir", toSun);
    sky_.Set("uSunColor", light && toSun.y > 0.0f ? RenderSettings::sunDiscColor : glm::vec3(0.0f));
    sky_.Set("uClouds", glm::vec4(RenderSettings::cloudCover, RenderSettings::cloudBrightness, 0.0f, 0.0f));
    sky_.Set("uCloudTex", 0);
    BindTexture(*clouds_, 0);
    glBindVertexArray(emptyVao_);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlRenderer::RenderCamera(const Camera& cam, const SceneList& scene, RenderStats& stats) {
    const glm::vec4 px = cam.pixelRect(width_, height_);
    const GLint x = static_cast<GLint>(std::lround(px.x)), y = static_cast<GLint>(std::lround(px.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(px.z)), h = static_cast<GLsizei>(std::lround(px.w));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == CameraClear::SolidColor) {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const glm::mat4 view = cam.worldToCameraMatrix();
    const glm::mat4 viewProj = cam.projectionMatrix(float(w) / float(std::max(h, 1))) * view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors GL's eye space (see Camera::worldToCameraMatrix).
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    const glm::vec3 camPos = cam.transform().position();
    const Light* light = scene.light;
    // Each variant gets the camera's uniforms when first used in this pass.
    unsigned prepared = 0;
    GlShader* current = nullptr;
    auto use = [&](unsigned features) -> GlShader* {
        GlShader* sh = Lit(features);
        if (!sh) return nullptr;
        if (sh != current) sh->Use();
        current = sh;
        if (prepared & (1u << features)) return sh;
        prepared |= 1u << features;
        sh->Set("uViewProj", viewProj);
        sh->Set("uCamPos", camPos);
        sh->Set("uTex", 0);
        sh->Set("uShadow", 1);
        sh->Set("uLightDir", light ? glm::normalize(light->transform().forward()) : glm::vec3(0, -1, 0));
        sh->Set("uLightColor", light ? light->color * light->intensity : glm::vec3(0.0f));
        sh->Set("uShadowStrength", light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
        sh->Set("uShadowTexel", shadowTexel_);
        sh->Set("uLightViewProj", lightViewProj_);
        sh->Set("uNormalBias", shadowReady_ ? shadowWorldTexel_ * 1.5f : 0.0f);
        sh->Set("uAmbient", RenderSettings::ambientColor);
        sh->Set("uSkyTint", glm::vec3(1.04f, 1.07f, 1.14f));
        sh->Set("uGroundTint", glm::vec3(0.86f, 0.83f, 0.78f));
        sh->Set("uFogColor", RenderSettings::fogColor);
        sh->Set("uFog", glm::vec2(RenderSettings::fogStart, RenderSettings::fogEnd));
        return sh;
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowReady_ ? shadowTex_ : 0);

    const Frustum fr(viewProj);
    struct Item {
        const DrawItem* d;
        float dist;
    };
    std::vector<Item> transparent;
    auto draw = [&](const DrawItem& d) {
        const Material& m = *d.material;
        const glm::mat4& model = d.model;
        // Software GL keeps highlights only where they matter (glass, paint), not on matte ground.
        const float spec = software_ && m.specular < 0.2f ? 0.0f : m.specular;
        unsigned features = RenderSettings::fog ? kFog : 0u;
        if (m.unlit) features |= kUnlit;
        else if (spec > 0.0f) features |= kSpec;
        if (!m.unlit && shadowReady_ && d.receiveShadows) features |= kReceive;
        GlShader* sh = use(features);
        if (!sh) return;
        sh->Set("uModel", model);
        sh->Set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(model))));
        sh->Set("uColor", m.color);
        sh->Set("uEmission", m.emission);
        sh->Set("uSpec", glm::vec2(spec, std::max(m.shininess, 1.0f)));
        // A scrolling texture wraps its offset so the sum keeps its precision over hours.
        const glm::vec2 offset = m.mainTextureOffset + glm::fract(m.textureScroll * Time::time());
        sh->Set("uUvST", glm::vec4(m.mainTextureScale, offset));
        BindTexture(m.mainTexture() ? *m.mainTexture() : *white_, 0);
        DrawMesh(*d.mesh);
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(d.mesh->indices.size() / 3);
    };
    std::vector<Item> opaque;
    for (const DrawItem& d : scene.items) {
        if (!Visible(fr, d, d.model)) continue;
        const glm::vec3 centre = glm::vec3(d.model * glm::vec4((d.mesh->boundsMin() + d.mesh->boundsMax()) * 0.5f, 1.0f));
        (d.material->transparent ? transparent : opaque).push_back({&d, glm::length(centre - camPos)});
    }
    // Near to far, so hidden surfaces fail the depth test before shading (software GL is
    // bound by fill rate). Large ground planes go last: their centre says little.
    auto key = [](const Item& i) {
        const Mesh& m = *i.d->mesh;
        const glm::vec3 ext = m.boundsMax() - m.boundsMin();
        return std::max(ext.x, ext.z) > 50.0f ? 1e9f + i.dist : i.dist;
    };
    std::sort(opaque.begin(), opaque.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
    for (Item& i : opaque) draw(*i.d);
    // The sky fills only what the opaque pass left empty.
    if (cam.clearFlags == CameraClear::Sky) DrawSky(viewProj, light);
    current = nullptr;
    if (!transparent.empty()) {
        std::sort(transparent.begin(), transparent.end(),
                  [](const Item& a, const Item& b) { return a.dist > b.dist; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (Item& i : transparent) draw(*i.d);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(scene, cam, viewProj, stats);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glViewport(0, 0, width_, height_);
    ++stats.cameras;
}

void GlRenderer::DrawParticles(const SceneList& scene, const Camera& cam, const glm::mat4& viewProj,
                               RenderStats& stats) {
    // Particles of all the systems share one list and one draw call. They are not sorted, so where
    // they overlap they blend in list order.
    std::vector<float> v;
    const glm::vec3 right = cam.transform().right(), up = cam.transform().up();
    for (ParticleSystem* ps : scene.particles)
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const float c = std::cos(p.angle) * p.size, s = std::sin(p.angle) * p.size;
            // Half axes of the quad in the camera's plane, at right angles and p.size long, so a
            // side measures twice p.size. At angle 0 they are right and up.
            const glm::vec3 a = right * c + up * s, b = -right * s + up * c;
            const glm::vec3 q[4] = {p.position - a - b, p.position + a - b, p.position + a + b,
                                    p.position - a + b};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                v.insert(v.end(), {q[k].x, q[k].y, q[k].z, p.color.r, p.color.g, p.color.b, p.color.a});
            }
        }
    if (v.empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    particle_.Use();
    particle_.Set("uViewProj", viewProj);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Fresh storage each time lets the driver avoid waiting for an earlier draw that still reads
    // the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 7));
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// --- warm-up ---

namespace {

// llvmpipe compiles a program again for each way a texture is sampled: its format, wrap,
// filter, mip levels and whether its sides are powers of two.
unsigned long long SamplingKind(const Texture& t) {
    // n & (n - 1) clears the lowest set bit: 64 leaves 0, while 48 leaves 32 and is no power of
    // two.
    auto pot = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    // Format, wrap and filter have two bits each, so an enum with more than four values would run
    // into its neighbour.
    return static_cast<unsigned long long>(t.format()) | static_cast<unsigned>(t.wrap) << 2 |
           static_cast<unsigned>(t.filter) << 4 | unsigned(t.mipmaps) << 6 | unsigned(pot(t.width())) << 7 |
           unsigned(pot(t.height())) << 8 | unsigned(t.width() == 1 && t.height() == 1) << 9;
}

}  // namespace

// Runs one step and tells whether more are left, so it can be called until it returns false. The
// first call plans the steps for the window size it is given; Init must have succeeded before.
bool GlRenderer::WarmUpStep(int windowW, int windowH) {
    if (!warmPlanned_) PlanWarmUp(windowW, windowH);
    if (warmDone_ >= warmSteps_.size()) return false;
    warmSteps_[warmDone_++]();
    // Leaves the state a drawn frame leaves; what was drawn is cleared or redrawn by the next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, std::max(windowW, 1), std::max(windowH, 1));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    if (warmDone_ < warmSteps_.size()) return true;
    // The steps themselves are kept, so warmDone_ still equals their number and later calls return
    // false at once.
    warmMesh_.reset();
    warmKinds_.clear();
    return false;
}

void GlRenderer::PlanWarmUp(int windowW, int windowH) {
    warmPlanned_ = true;
    // One triangle of each winding over the viewport, so culling keeps one.
    warmMesh_ = std::make_unique<Mesh>("warm-up");
    for (const glm::vec3 p : {glm::vec3(-1, -1, 0), glm::vec3(3, -1, 0), glm::vec3(-1, 3, 0)})
        warmMesh_->vertices.push_back(Vertex{p, glm::vec3(0, 1, 0), glm::vec2(p) * 0.5f + 0.5f, glm::vec4(1.0f)});
    warmMesh_->indices = {0, 1, 2, 0, 2, 1};
    warmMesh_->Apply();
    auto& s = warmSteps_;
    // The scaled scene target at the window's size, then its stretch over the window.
    if (UsesSceneTarget()) {
        s.emplace_back([this, windowW, windowH] {
            if (BindScaledSceneTarget(windowW, windowH))
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        });
        s.emplace_back([this, windowW, windowH] {
            if (CameraTarget()) BlitSceneTo(windowW, windowH);
        });
    }
    // The shadow pass, the static casters' map and its copy (the static map is drawn afresh
    // by the first frame with shadows: staticValid_ stays false).
    if (shadowFbo_)
        s.emplace_back([this] {
            EnsureStaticShadowTarget();
            glBindFramebuffer(GL_FRAMEBUFFER, staticTex_ ? staticFbo_ : shadowFbo_);
            glViewport(0, 0, shadowSize_, shadowSize_);
            glClear(GL_DEPTH_BUFFER_BIT);
            glViewport(0, 0, 4, 4);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 3.0f);
            depth_.Use();
            depth_.Set("uMvp", glm::mat4(1.0f));
            DrawMesh(*warmMesh_);
            if (staticTex_) CopyStaticShadow();
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glViewport(0, 0, shadowSize_, shadowSize_);
            glClear(GL_DEPTH_BUFFER_BIT);
        });
    // The built-in textures go up, one a step (with their mip levels, 2-3 ms each: uploading
    // only one of each way of sampling left 12 ms of uploads in the level's first frame), and
    // one of each way of sampling is kept for the draws.
    std::vector<std::string> names{""};
    for (const std::string& name : TextureLibrary::BuiltInNames()) names.push_back(name);
    for (const std::string& name : names)
        s.emplace_back([this, name] {
            const TexturePtr t = name.empty() ? white_ : TextureLibrary::Get(name);
            if (!t) return;
            BindTexture(*t, 0);
            for (const TexturePtr& k : warmKinds_)
                if (SamplingKind(*k) == SamplingKind(*t)) return;
            warmKinds_.push_back(t);
        });
    const unsigned fog = RenderSettings::fog ? kFog : 0u;
    std::vector<unsigned> lit{kUnlit, 0u, kSpec};
    if (shadowFbo_) lit.insert(lit.end(), {kReceive, kSpec | kReceive});
    for (const bool transparent : {false, true})
        for (const unsigned f : lit) s.emplace_back([this, f, fog, transparent] { WarmLit(f | fog, transparent); });
    s.emplace_back([this] {
        glBindFramebuffer(GL_FRAMEBUFFER, CameraTarget());
        glViewport(0, 0, 4, 4);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        sky_.Use();
        sky_.Set("uInvViewProj", glm::mat4(1.0f));
        sky_.Set("uCloudTex", 0);
        BindTexture(*clouds_, 0);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Particles: blended, no depth writes.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        particle_.Use();
        particle_.Set("uViewProj", glm::mat4(1.0f));
        const float v[] = {-1, -1, 0, 1, 1, 1, 1, 3, -1, 0, 1, 1, 1, 1, -1, 3, 0, 1, 1, 1, 1};
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    });
    s.emplace_back([this, windowW, windowH] { WarmUi(windowW, windowH); });
}

// Draws the warm-up mesh with one variant for each collected way of sampling. The texture steps
// must have run before, or there is nothing to draw with.
void GlRenderer::WarmLit(unsigned features, bool transparent) {
    GlShader* sh = Lit(features);
    if (!sh) return;
    // The camera pass's state (see RenderCamera) into the target it draws into.
    glBindFramebuffer(GL_FRAMEBUFFER, CameraTarget());
    glViewport(0, 0, 4, 4);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    sh->Use();
    // Identity matrices leave the mesh in clip space, where it covers the viewport.
    for (const char* m : {"uViewProj", "uModel", "uLightViewProj"}) sh->Set(m, glm::mat4(1.0f));
    sh->Set("uNormalMat", glm::mat3(1.0f));
    sh->Set("uColor", glm::vec4(1.0f));
    sh->Set("uUvST", glm::vec4(1, 1, 0, 0));
    sh->Set("uTex", 0);
    sh->Set("uShadow", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, (features & kReceive) ? shadowTex_ : 0);
    for (const TexturePtr& t : warmKinds_) {
        BindTexture(*t, 0);
        DrawMesh(*warmMesh_);
    }
}

// The UI's program with each way of sampling, font atlases among them, into the window.
void GlRenderer::WarmUi(int windowW, int windowH) {
    auto atlas = std::make_shared<Texture>(4, 4, "warm-up atlas", Texture::Format::Alpha8);
    atlas->wrap = Texture::Wrap::Clamp;
    atlas->mipmaps = false;
    std::vector<TexturePtr> kinds = warmKinds_;
    kinds.push_back(atlas);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ui_->Begin(std::max(windowW, 1), std::max(windowH, 1));
    for (const TexturePtr& t : kinds) ui_->Quad(glm::vec2(0.0f), glm::vec2(2.0f), glm::vec4(1.0f), t);
    ui_->End();
}

// --- read-back ---

void GlRenderer::ReadPixels(std::vector<uint8_t>& out, int& w, int& h) {
    // Reads from the bound framebuffer at the current size: the window's after EndScene, the
    // scaled picture's before it. Rows come from the bottom up, as GL stores them.
    w = width_;
    h = height_;
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // Blending can leave other values in the target's alpha, so the picture is made opaque; byte 3
    // is the first pixel's alpha.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
}

}  // namespace ty
