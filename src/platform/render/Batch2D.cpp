/*
 * Collects 2D quads in pixel coordinates and draws them in as few OpenGL calls as their order
 * allows. Between Begin and End, the drawing methods pick a texture through Use and append four
 * vertices per quad through Push. Flush sends the waiting vertices in one draw; it runs when the
 * texture or scissor changes, when the buffer is full and at End, so later quads land over earlier
 * ones. Init must succeed first, as it builds the shader and buffers.
 */
#include "platform/render/Batch2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GlRenderer.h"
#include "platform/render/TextureLibrary.h"

namespace ty {

namespace {

// The locations must match the attr calls in Init. Shape data travels per vertex, so boxes of
// different sizes and radii can share one draw.
const char* kVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Shapes are cut by a rounded-box distance in pixels, which keeps their edges crisp and
// antialiased at any size.
const char* kFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTex;
uniform int uRedAsAlpha;  // a one-channel atlas where textures cannot swizzle (WebGL)
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uRedAsAlpha != 0) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = t * vColor;
    if (vShape.w >= 0.0) {
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        float a = clamp(0.5 - d, 0.0, 1.0);
        if (vShape.w > 0.0) a *= clamp(0.5 + d + vShape.w, 0.0, 1.0);
        c.a *= a;
    }
    fragColor = c;
}
)";

// Indices are 16-bit: 4096 quads use vertices 0 to 16383, and more than 16384 quads would overflow
// them.
constexpr int kMaxQuads = 4096;
// The negative w makes the fragment shader skip the shape cut; a w of 0 would mean a filled
// rounded box.
const glm::vec4 kNoShape(0.0f, 0.0f, 0.0f, -1.0f);

glm::vec2 Rotate(glm::vec2 p, float angle, glm::vec2 pivot) {
    if (angle == 0.0f) return p;
    const float c = std::cos(angle), s = std::sin(angle);
    const glm::vec2 d = p - pivot;
    return pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

}  // namespace

Batch2D::Batch2D(GlRenderer& gl) : gl_(gl) {}

Batch2D::~Batch2D() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
}

bool Batch2D::Init(bool gles, std::string& error) {
    if (!shader_.Build(gles, kVs, kFs, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, kMaxQuads * 4 * sizeof(V), nullptr, GL_DYNAMIC_DRAW);
    std::vector<uint16_t> idx;
    for (uint16_t q = 0; q < kMaxQuads; ++q)
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(q * 4 + k));
    // The vertex array records this binding, so it must happen while vao_ is bound; Flush then
    // gets the indices by binding vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(V));
    auto attr = [&](GLuint i, GLint n, size_t off) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(off));
    };
    attr(0, 2, offsetof(V, pos));
    attr(1, 2, offsetof(V, uv));
    attr(2, 4, offsetof(V, color));
    attr(3, 2, offsetof(V, local));
    attr(4, 4, offsetof(V, shape));
    glBindVertexArray(0);
    white_ = TextureLibrary::Get("white");
    verts_.reserve(kMaxQuads * 4);
    return true;
}

void Batch2D::Begin(int w, int h) {
    screenW_ = w;
    screenH_ = h;
    quads_ = draws_ = 0;
    // The origin is the lower left corner with y up, one unit per pixel.
    proj_ = glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Quad corners run counter-clockwise, but Pie wedges swept towards a larger angle run
    // clockwise, so culling would drop one or the other.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target gathers coverage: 0.5 drawn over 0.5 leaves 0.75,
    // where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    tex_.reset();
}

void Batch2D::End() {
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void Batch2D::SetScissor(std::optional<glm::vec4> r) {
    // Quads already waiting belong to the old clip rectangle, so they are drawn before it changes.
    Flush();
    if (!r) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // The rectangle is x, y, width and height; negative sizes become 0 because glScissor rejects
    // them.
    glScissor(static_cast<GLint>(std::lround(r->x)), static_cast<GLint>(std::lround(r->y)),
              static_cast<GLsizei>(std::max(0L, std::lround(r->z))),
              static_cast<GLsizei>(std::max(0L, std::lround(r->w))));
}

void Batch2D::Use(const TexturePtr& tex) {
    const TexturePtr& t = tex ? tex : white_;
    if (t != tex_) {
        // Flush draws with tex_, so the waiting quads must go out before it is replaced.
        Flush();
        tex_ = t;
    }
}

void Batch2D::Push(const V* v4) {
    if (verts_.size() >= kMaxQuads * 4) Flush();
    verts_.insert(verts_.end(), v4, v4 + 4);
    ++quads_;
}

void Batch2D::Flush() {
    if (verts_.empty() || !tex_) {
        verts_.clear();
        return;
    }
    shader_.Use();
    shader_.Set("uProj", proj_);
    shader_.Set("uTex", 0);
    shader_.Set("uRedAsAlpha", !GlRenderer::kTextureSwizzle && tex_->format() == Texture::Format::Alpha8 ? 1 : 0);
    gl_.BindTexture(*tex_, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts_.size() * sizeof(V)), verts_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(verts_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    ++draws_;
    verts_.clear();
}

void Batch2D::Quad(glm::vec2 mn, glm::vec2 mx, glm::vec4 color, const TexturePtr& tex,
                   glm::vec2 uvMin, glm::vec2 uvMax, float angle, glm::vec2 pivot) {
    Use(tex);
    // The corner order must fit the index pattern 0, 1, 2, 0, 2, 3 built in Init.
    const V v[4] = {
        {Rotate(mn, angle, pivot), uvMin, color, {}, kNoShape},
        {Rotate({mx.x, mn.y}, angle, pivot), {uvMax.x, uvMin.y}, color, {}, kNoShape},
        {Rotate(mx, angle, pivot), uvMax, color, {}, kNoShape},
        {Rotate({mn.x, mx.y}, angle, pivot), {uvMin.x, uvMax.y}, color, {}, kNoShape},
    };
    Push(v);
}

void Batch2D::RoundedRect(glm::vec2 mn, glm::vec2 mx, float radius, glm::vec4 color, float border,
                          float angle, glm::vec2 pivot) {
    Use(nullptr);
    const glm::vec2 h = (mx - mn) * 0.5f;
    // Half extents, corner radius and border width, as the shader reads them. The radius stops at
    // the shorter half side: a 100 by 20 box asked for 30 gets 10. Border 0 fills the box; a
    // border of 2 hides what lies deeper than about 2 pixels inside the edge.
    const glm::vec4 shape(h, std::clamp(radius, 0.0f, std::min(h.x, h.y)), std::max(border, 0.0f));
    // The local coordinates stay unrotated, so the distance cut turns with the box.
    const V v[4] = {
        {Rotate(mn, angle, pivot), {0, 0}, color, {-h.x, -h.y}, shape},
        {Rotate({mx.x, mn.y}, angle, pivot), {1, 0}, color, {h.x, -h.y}, shape},
        {Rotate(mx, angle, pivot), {1, 1}, color, {h.x, h.y}, shape},
        {Rotate({mn.x, mx.y}, angle, pivot), {0, 1}, color, {-h.x, h.y}, shape},
    };
    Push(v);
}

// The borders in b are left, bottom, right and top in texture pixels; scale turns them into screen
// pixels.
void Batch2D::NineSlice(glm::vec2 mn, glm::vec2 mx, const TexturePtr& tex, glm::vec4 uvRect,
                        glm::vec4 b, float scale, glm::vec4 color) {
    const glm::vec2 texSize = tex ? glm::vec2(tex->width(), tex->height()) : glm::vec2(1.0f);
    const glm::vec2 size = mx - mn;
    // Screen borders shrink together when the rectangle is smaller than the two borders.
    glm::vec4 s = b * scale;
    // Borders of 20 and 20 in a width of 30 give 0.75, so each becomes 15 and no middle column is
    // left.
    const float fx = (s.x + s.z) > size.x ? size.x / (s.x + s.z) : 1.0f;
    const float fy = (s.y + s.w) > size.y ? size.y / (s.y + s.w) : 1.0f;
    s.x *= fx; s.z *= fx; s.y *= fy; s.w *= fy;
    const float xs[4] = {mn.x, mn.x + s.x, mx.x - s.z, mx.x};
    const float ys[4] = {mn.y, mn.y + s.y, mx.y - s.w, mx.y};
    // Texture borders keep their full size even when the screen borders shrink, so corners are
    // squeezed, not cropped.
    const float us[4] = {uvRect.x, uvRect.x + b.x / texSize.x, uvRect.z - b.z / texSize.x, uvRect.z};
    const float vs[4] = {uvRect.y, uvRect.y + b.y / texSize.y, uvRect.w - b.w / texSize.y, uvRect.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color, tex, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        }
}

void Batch2D::Text(Font& font, const std::string& utf8, glm::vec2 origin, float px, glm::vec4 color) {
    std::vector<Font::Glyph> glyphs;
    font.LayoutLine(utf8, px, glyphs);
    if (glyphs.empty()) return;
    const TexturePtr& atlas = font.Atlas(px);
    for (const Font::Glyph& g : glyphs)
        Quad(origin + g.min, origin + g.max, color, atlas, g.uvMin, g.uvMax);
}

void Batch2D::Pie(glm::vec2 c, glm::vec2 hs, float a0, float a1, glm::vec4 color,
                  const TexturePtr& tex, glm::vec4 uvRect) {
    Use(tex);
    // Steps cover at most 0.1 radian: a full turn of 6.283 gives 63 wedges.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / 0.1f)));
    // A point on the rectangle's edge in direction a (clockwise from up), so the fill covers
    // the corners the way radial fills do.
    auto edge = [&](float a) {
        glm::vec2 d(std::sin(a), std::cos(a));
        // Stretches d until its larger component is 1: at pi/4 both are 0.707, k is 1.414 and the
        // point is the corner c + hs.
        const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        return c + d * k * hs;
    };
    auto uv = [&](glm::vec2 p) {
        // Maps the rectangle to 0..1, with c at the middle; hs must not be zero on either axis.
        const glm::vec2 t = (p - (c - hs)) / (hs * 2.0f);
        return glm::vec2(uvRect.x + t.x * (uvRect.z - uvRect.x), uvRect.y + t.y * (uvRect.w - uvRect.y));
    };
    for (int i = 0; i < steps; ++i) {
        const glm::vec2 p0 = edge(a0 + (a1 - a0) * i / steps), p1 = edge(a0 + (a1 - a0) * (i + 1) / steps);
        // p1 is repeated so that a wedge fits the four-vertex layout; the second triangle then has
        // no area.
        const V v[4] = {{c, uv(c), color, {}, kNoShape},
                        {p0, uv(p0), color, {}, kNoShape},
                        {p1, uv(p1), color, {}, kNoShape},
                        {p1, uv(p1), color, {}, kNoShape}};
        Push(v);
    }
}

}  // namespace ty
