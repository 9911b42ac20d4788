#pragma once
// Batched 2D drawing in screen pixels (origin bottom left): textured quads, nine-slice panels,
// rounded rectangles and rings by a distance function in the fragment shader, and text. Quads
// are collected until the texture or scissor changes, then drawn with one call. GL only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Font.h"
#include "platform/render/GlShader.h"
#include "platform/render/Texture.h"

namespace ty {

class GlRenderer;

class Batch2D {
public:
    explicit Batch2D(GlRenderer& gl);
    ~Batch2D();
    bool Init(bool gles, std::string& error);

    void Begin(int screenWidth, int screenHeight);
    void End();  // draws what is left

    // Limits drawing to a pixel rectangle (x, y, w, h); nullopt: the whole screen.
    void SetScissor(std::optional<glm::vec4> rect);

    // Quad from `min` to `max`, rotated by `angle` radians about `pivot` (pixels).
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec4 color, const TexturePtr& tex = nullptr,
              glm::vec2 uvMin = glm::vec2(0.0f), glm::vec2 uvMax = glm::vec2(1.0f),
              float angle = 0.0f, glm::vec2 pivot = glm::vec2(0.0f));
    // Rounded rectangle: `radius` in pixels; `border` > 0 draws only an outline that wide.
    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color,
                     float border = 0.0f, float angle = 0.0f, glm::vec2 pivot = glm::vec2(0.0f));
    // Nine-slice: `borderPx` (left, bottom, right, top) in texture pixels, drawn at `scale`
    // screen pixels per texture pixel; `uvRect` is the sprite's region of the texture (0..1).
    void NineSlice(glm::vec2 min, glm::vec2 max, const TexturePtr& tex, glm::vec4 uvRect,
                   glm::vec4 borderPx, float scale, glm::vec4 color);
    // One line of text with its baseline starting at `origin`.
    void Text(Font& font, const std::string& utf8, glm::vec2 origin, float pixelSize,
              glm::vec4 color);
    // Triangle fan of a pie (radial fills): from angle a0 to a1 (radians, clockwise from up).
    void Pie(glm::vec2 center, glm::vec2 halfSize, float a0, float a1, glm::vec4 color,
             const TexturePtr& tex, glm::vec4 uvRect);

    int quadsThisFrame() const { return quads_; }
    int drawCallsThisFrame() const { return draws_; }

private:
    struct V {
        glm::vec2 pos;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;  // pixels from the shape's centre
        glm::vec4 shape;  // half width, half height, radius, border (< 0: no shape)
    };
    void Use(const TexturePtr& tex);
    void Push(const V* v4);
    void Flush();

    GlRenderer& gl_;
    GlShader shader_;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::vector<V> verts_;
    TexturePtr tex_;
    TexturePtr white_;
    glm::mat4 proj_{1.0f};
    int screenW_ = 0, screenH_ = 0;
    int quads_ = 0, draws_ = 0;
};

}  // namespace ty
