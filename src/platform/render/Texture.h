#pragma once
// An RGBA8 image in memory that the renderer uploads on first use and again after Apply(), or an
// alpha-only one (Alpha8: one byte a pixel, drawn as white with that alpha; font atlases take a
// quarter of the memory that way, on the CPU and in the GL).
// Headless runs keep the pixels (cheap, lets tests read them) and never upload.
// Row 0 is the bottom row, as GL samples it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ty {

class Texture {
public:
    enum class Wrap { Repeat, Clamp };
    enum class Filter { Nearest, Linear };
    enum class Format { Rgba8, Alpha8 };

    Texture(int width, int height, std::string name = {}, Format format = Format::Rgba8);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Takes `rgba` (width*height*4 bytes, bottom row first); wrong sizes throw invalid_argument.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                               std::string name = {});

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }

    // Coordinates are clamped to the image. Alpha8 keeps the alpha and reads back as white.
    void SetPixel(int x, int y, glm::u8vec4 rgba);
    glm::u8vec4 GetPixel(int x, int y) const;
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Marks the pixels changed so the renderer uploads them again.
    void Apply() { ++version_; }
    unsigned version() const { return version_; }

    Wrap wrap = Wrap::Repeat;
    Filter filter = Filter::Linear;
    bool mipmaps = true;

    // Renderer internals: the GL texture name and the version it holds.
    unsigned gpuId = 0;
    unsigned gpuVersion = ~0u;
    unsigned gpuContext = 0;  // which GL context the names belong to (0: none)

private:
    std::string name_;
    int width_;
    int height_;
    Format format_;
    std::vector<uint8_t> pixels_;
    unsigned version_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace ty
