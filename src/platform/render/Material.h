#pragma once
// Surface description of one renderer: colour, main texture with offset and tiling, and a few
// shading switches. A renderer owns its material (a copy), so changing one pad's texture never
// changes another's. Texture property names follow the engines' convention; only "_MainTex"
// exists.
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace ty {

class Material {
public:
    Material() = default;
    explicit Material(glm::vec4 color, TexturePtr mainTexture = nullptr)
        : color(color), mainTexture_(std::move(mainTexture)) {}

    glm::vec4 color{1.0f};
    // Added light that ignores shading (lamps, glowing signs).
    glm::vec3 emission{0.0f};
    float specular = 0.15f;      // strength of the highlight
    float shininess = 24.0f;
    bool unlit = false;          // colour x texture only, no light or shadow
    bool transparent = false;    // drawn after the opaque pass with alpha blending

    const TexturePtr& mainTexture() const { return mainTexture_; }
    void SetMainTexture(TexturePtr t) { mainTexture_ = std::move(t); }

    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    // Texture repeats a second the texture slides by, with the game clock (moving water).
    glm::vec2 textureScroll{0.0f};
    // By property name; names other than "_MainTex" log a warning and are ignored.
    void SetTextureOffset(const std::string& property, glm::vec2 offset);
    glm::vec2 GetTextureOffset(const std::string& property) const;
    void SetTextureScale(const std::string& property, glm::vec2 scale);
    glm::vec2 GetTextureScale(const std::string& property) const;

private:
    TexturePtr mainTexture_;
};

}  // namespace ty
