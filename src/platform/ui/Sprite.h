#pragma once
// A picture for UI images: a region of a texture plus its nine-slice border. The texture is
// named by an opaque key the renderer resolves (an asset path such as "ui/button.png", or a key
// the renderer handed out for a texture made at run time, e.g. from a downloaded image).
// Shared by every image that shows it (std::shared_ptr).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Object.h"

namespace ty {

class Sprite : public Object {
public:
    Sprite() = default;
    Sprite(std::string spriteName, std::string texture, glm::vec2 textureSize);

    std::string name;
    std::string textureKey;
    glm::vec2 textureSize{0.0f};
    // Region of the texture in pixels: x, y from the bottom left, then width, height.
    glm::vec4 rect{0.0f};
    // Nine-slice border in pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};
    // Tint baked into the picture (plain-colour sprites made in code use this with no texture).
    glm::vec4 color{1.0f};

    static std::shared_ptr<Sprite> Create(std::string spriteName, std::string texture,
                                          glm::vec2 textureSize);
};

}  // namespace ty
