/*
 * Keeps an image's pixels on the CPU in one packed, row-major buffer and hands its GL name to
 * GpuTrash on destruction. Reads and writes use the same clamped index, with one byte a pixel for
 * Alpha8 and four otherwise. SetPixel() leaves the version alone, so a caller can make many edits
 * and then call Apply() once.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <stdexcept>

#include "platform/render/GpuTrash.h"

namespace ty {

namespace {
size_t BytesPerPixel(Texture::Format f) { return f == Texture::Format::Alpha8 ? 1 : 4; }
}  // namespace

Texture::Texture(int width, int height, std::string name, Format format)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)), format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * BytesPerPixel(format), 255) {}

Texture::~Texture() { GpuTrash::Add(GpuTrash::Kind::Texture, gpuId, gpuContext); }

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                             std::string name) {
    // The sign test comes first because a negative size cast to size_t would become huge.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("texture pixels do not match " + std::to_string(width) + "x" +
                                    std::to_string(height));
    auto t = std::make_shared<Texture>(width, height, std::move(name));
    t->pixels_ = std::move(rgba);
    return t;
}

void Texture::SetPixel(int x, int y, glm::u8vec4 rgba) {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // In an image 4 pixels wide, (1, 2) is pixel 9, which is RGBA bytes 36 to 39.
    const size_t at = static_cast<size_t>(y) * width_ + x;
    if (format_ == Format::Alpha8) {
        pixels_[at] = rgba.a;
        return;
    }
    uint8_t* p = &pixels_[at * 4];
    p[0] = rgba.r;
    p[1] = rgba.g;
    p[2] = rgba.b;
    p[3] = rgba.a;
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t at = static_cast<size_t>(y) * width_ + x;
    if (format_ == Format::Alpha8) return {255, 255, 255, pixels_[at]};
    const uint8_t* p = &pixels_[at * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace ty
