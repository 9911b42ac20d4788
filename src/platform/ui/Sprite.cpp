/*
 * Builds a sprite that covers its whole texture: the region starts at 0, 0 and takes the full
 * size, while border and tint keep their defaults.
 */
#include "platform/ui/Sprite.h"

namespace ty {

Sprite::Sprite(std::string spriteName, std::string texture, glm::vec2 size)
    : name(std::move(spriteName)),
      textureKey(std::move(texture)),
      textureSize(size),
      rect(0.0f, 0.0f, size.x, size.y) {}

std::shared_ptr<Sprite> Sprite::Create(std::string spriteName, std::string texture,
                                       glm::vec2 size) {
    return std::make_shared<Sprite>(std::move(spriteName), std::move(texture), size);
}

}  // namespace ty
