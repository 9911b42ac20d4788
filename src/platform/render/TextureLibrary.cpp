#include "platform/render/TextureLibrary.h"

// Sections: noise, painters for each built-in texture, the library.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <filesystem>
#include <set>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace ty {

namespace {

// --- noise (tileable, so repeated ground textures show no seams) ---

float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

// Blends the hashed values at the four lattice corners round the point. Corners wrap at the
// period, so the right and top edges meet the left and bottom ones.
float ValueNoise(float x, float y, int period, int seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    // A C++ remainder keeps the sign of the dividend, hence the second step: with period 4, -1
    // stays -1 and then becomes 3.
    auto at = [&](int i, int j) {
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // These smoothstep weights have zero slope at 0 and 1, which hides the lattice lines; a
    // fraction of 0.25 becomes about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    const float b = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return a + (b - a) * sy;
}

// Fractal noise over a square of `size` pixels that tiles; `cells` is the coarsest period.
float Fbm(int px, int py, int size, int cells, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling a whole period keeps the octaves tileable: 4 cells over 256 pixels give lattice
        // cells of 64, 32, 16 and 8 pixels.
        const int period = cells << o;
        sum += amp * ValueNoise(px * float(period) / size, py * float(period) / size, period,
                                seed + o * 31);
        norm += amp;
        amp *= 0.5f;
    }
    // Four octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by that brings the sum
    // back to the 0 to 1 range.
    return sum / norm;
}

glm::u8vec4 ToBytes(glm::vec3 c, float a = 1.0f) {
    // Adding 0.5 makes the cast to a byte round to nearest. Clamping first limits the top to
    // 255.5, which still truncates to 255.
    c = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f)};
}

using Painter = std::function<glm::vec4(int x, int y)>;

TexturePtr Paint(const std::string& name, int size, const Painter& p) {
    auto t = std::make_shared<Texture>(size, size, name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec4 c = p(x, y);
            t->SetPixel(x, y, ToBytes(glm::vec3(c), c.a));
        }
    return t;
}

// --- painters ---

glm::vec3 Asphalt(int x, int y, int size) {
    const float coarse = Fbm(x, y, size, 4, 4, 11);
    const float grain = Hash(x, y, 5);
    float v = 0.42f + (coarse - 0.5f) * 0.07f + (grain - 0.5f) * 0.045f;
    if (grain > 0.985f) v += 0.08f;  // light stone chips
    // Hairline cracks: where a second noise crosses its middle, in the patches a third allows.
    const float crack = std::abs(Fbm(x, y, size, 3, 4, 17) - 0.5f);
    const float patch = Fbm(x, y, size, 2, 2, 23);
    if (patch > 0.62f) v *= 1.0f - 0.22f * std::clamp(1.0f - crack / 0.01f, 0.0f, 1.0f);
    return glm::vec3(v, v * 1.01f, v * 1.05f);
}

// Painted marking over asphalt, slightly worn by noise.
glm::vec3 Marking(glm::vec3 ground, glm::vec3 paint, float coverage, int x, int y, int size) {
    const float wear = Fbm(x, y, size, 8, 3, 77);
    // Where the wear noise is 0.28 or less the paint thins from 95% to 60%; zero coverage leaves
    // the ground untouched.
    const float k = std::clamp(coverage * (wear > 0.28f ? 0.95f : 0.6f), 0.0f, 1.0f);
    return glm::mix(ground, paint, k);
}

// Antialiased coverage of a band |d| < halfWidth, d in pixels.
float Band(float d, float halfWidth) { return std::clamp(halfWidth - std::abs(d) + 0.5f, 0.0f, 1.0f); }

TexturePtr Stripes(const std::string& name) {
    const int size = 128, bands = 4;
    // Bands are 32 pixels wide along x + y. One tile width shifts the sum by four bands, an even
    // number, so colours match at the seams.
    const float w = float(size) / bands;
    return Paint(name, size, [&](int x, int y) {
        // 4x4 supersampling for clean diagonal edges.
        float red = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                const float s = x + (sx + 0.5f) / 4 + y + (sy + 0.5f) / 4;
                red += (static_cast<int>(std::floor(s / w)) % 2 == 0) ? 1.0f : 0.0f;
            }
        red /= 16;
        const glm::vec3 c = glm::mix(glm::vec3(0.96f, 0.96f, 0.95f), glm::vec3(0.9f, 0.14f, 0.14f), red);
        return glm::vec4(c * (0.97f + 0.03f * Hash(x, y, 3)), 1.0f);
    });
}

// A marked parking bay, drawn lengthwise (x across the bay, y along it towards its far end):
// painted side and entry lines, a broad stop bar at the far end and three chevrons pointing in,
// so the bay reads as the goal from the driving cameras. Each look keeps the same marks.
TexturePtr FinishPad(const std::string& name, glm::vec3 base, glm::vec3 paint) {
    const int w = 128, h = 512;
    auto t = std::make_shared<Texture>(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            float mark = 0.0f;
            if (fx < 11.0f || fx > w - 11.0f || fy < 14.0f) mark = 1.0f;  // side and entry lines
            if (fy > h - 58.0f && fy < h - 12.0f) mark = 1.0f;            // the stop bar
            if (fy >= h - 12.0f) mark = 0.0f;                              // a rim of the pad beyond it
            for (float tip : {0.36f, 0.55f, 0.74f}) {
                // A chevron whose point is at (middle, tip) and whose arms fall away from it.
                const float arm = tip * h - std::abs(fx - w * 0.5f) * 0.9f;
                if (std::abs(fx - w * 0.5f) < w * 0.32f) mark = std::max(mark, 0.85f * Band(fy - arm + 9.0f, 9.0f));
            }
            glm::vec3 c = glm::mix(base, paint, mark);
            c *= 0.96f + 0.04f * Hash(x, y, 9);
            t->SetPixel(x, y, ToBytes(c));
        }
    return t;
}

TexturePtr Marked(const std::string& name, bool back) {
    const int size = 256;
    // This is 7.68 pixels. With the line's centre 11.52 pixels in from the side, the paint covers
    // roughly 3.8 to 19.2 pixels.
    const float half = size * 0.03f;
    return Paint(name, size, [&](int x, int y) {
        const glm::vec3 g = Asphalt(x, y, size);
        float cov = std::max(Band(x + 0.5f - half * 1.5f, half), Band(size - x - 0.5f - half * 1.5f, half));
        // Row 0 is the bottom, so this closes the bay along the top edge of the image.
        if (back) cov = std::max(cov, Band(size - y - 0.5f - half * 1.5f, half));
        return glm::vec4(Marking(g, glm::vec3(0.97f, 0.97f, 0.94f), cov, x, y, size), 1.0f);
    });
}

// Alpha comes from the signed distance to a rounded square inset by one pixel, so the outermost
// pixels are fully transparent. At size 64 a radius of 31 leaves no straight part, and the shape
// becomes a disc.
TexturePtr RoundedAlpha(const std::string& name, int size, float radius) {
    return Paint(name, size, [&](int x, int y) {
        const glm::vec2 p(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
        const glm::vec2 q = glm::abs(p) - glm::vec2(size * 0.5f - radius - 1.0f);
        const float dist = glm::length(glm::max(q, glm::vec2(0.0f))) +
                           std::min(std::max(q.x, q.y), 0.0f) - radius;
        return glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(0.5f - dist, 0.0f, 1.0f));
    });
}

// Setting textures: UVs are in metres on flat faces, so each says how much one tile covers.

// Mown grass with broad light and dark bands (one tile: 10 m, two bands).
glm::vec4 Lawn(int x, int y) {
    const float f = Fbm(x, y, 256, 4, 4, 63), g = Hash(x, y, 12);
    const float band = Band(std::fmod(x + 0.5f, 128.0f) - 64.0f, 62.0f);
    glm::vec3 c = glm::mix(glm::vec3(0.33f, 0.6f, 0.25f), glm::vec3(0.42f, 0.7f, 0.3f), f * 0.6f + band * 0.4f);
    return glm::vec4(c * (0.95f + 0.1f * g), 1.0f);
}

// Container sheet: four vertical ribs per tile (one tile: 1 m), grey so the colour tints it.
glm::vec4 Corrugated(int x, int y) {
    const float rib = std::cos((x + 0.5f) / 64.0f * 4.0f * 6.2831853f);
    const float v = 0.82f + 0.16f * rib + (Hash(x, y, 14) - 0.5f) * 0.04f;
    return glm::vec4(glm::vec3(v), 1.0f);
}

// Paving slabs, 4 x 4 to the tile (one tile: 4 m), each a little lighter or darker.
glm::vec4 Pavement(int x, int y) {
    // Hashing the slab index, not the pixel, gives a whole slab one shade: pixels 64 to 127 share
    // index 1.
    const int sx = x / 64, sy = y / 64;
    float v = 0.7f + (Hash(sx, sy, 15) - 0.5f) * 0.06f + (Fbm(x, y, 256, 8, 3, 16) - 0.5f) * 0.05f;
    // Joints are drawn on the low sides only; the neighbouring slab or the next tile closes the
    // other two.
    if (x % 64 < 2 || y % 64 < 2) v *= 0.72f;
    return glm::vec4(v, v * 0.99f, v * 0.96f, 1.0f);
}

// One window of a facade (one tile: 3 m wide, one 3 m storey); the wall is white so the
// building's colour tints it, the glass stays dark.
glm::vec4 Facade(int x, int y) {
    const float u = (x + 0.5f) / 128.0f, v = (y + 0.5f) / 128.0f;
    const float wall = 0.92f + (Fbm(x, y, 128, 4, 3, 17) - 0.5f) * 0.08f;
    const bool frame = u > 0.2f && u < 0.8f && v > 0.28f && v < 0.86f;
    const bool glass = u > 0.23f && u < 0.77f && v > 0.31f && v < 0.83f;
    // The glass lies inside the frame's rectangle, so it has to be tested first.
    if (glass) {
        const float sheen = 0.1f * std::clamp(1.2f - v, 0.0f, 1.0f);
        return glm::vec4(glm::vec3(0.16f, 0.2f, 0.26f) + sheen, 1.0f);
    }
    if (frame) return glm::vec4(glm::vec3(0.35f), 1.0f);
    if (v > 0.24f && v <= 0.28f && u > 0.17f && u < 0.83f) return glm::vec4(glm::vec3(0.7f), 1.0f);  // sill
    return glm::vec4(glm::vec3(wall), 1.0f);
}

// A lamp's light on the ground: warm white fading to nothing at the edge (alpha).
glm::vec4 LightPool(int x, int y) {
    const float r = glm::length(glm::vec2(x + 0.5f - 32.0f, y + 0.5f - 32.0f)) / 32.0f;
    const float k = std::clamp(1.0f - r, 0.0f, 1.0f);
    // Squaring softens the falloff: alpha is near 0.85 at the centre, about 0.21 halfway out and 0
    // at the rim.
    return glm::vec4(1.0f, 0.88f, 0.62f, k * k * 0.85f);
}

TexturePtr Build(const std::string& n) {
    if (n == "white") return Paint(n, 4, [](int, int) { return glm::vec4(1.0f); });
    if (n == "checker")
        return Paint(n, 64, [](int x, int y) {
            const bool a = ((x / 8) + (y / 8)) % 2 == 0;
            return a ? glm::vec4(0.95f, 0.95f, 0.95f, 1) : glm::vec4(0.75f, 0.3f, 0.8f, 1);
        });
    if (n == "asphalt")
        return Paint(n, 256, [](int x, int y) { return glm::vec4(Asphalt(x, y, 256), 1.0f); });
    if (n == "concrete")
        return Paint(n, 256, [](int x, int y) {
            float v = 0.74f + (Fbm(x, y, 256, 4, 4, 21) - 0.5f) * 0.08f + (Hash(x, y, 2) - 0.5f) * 0.03f;
            // Expansion joints along the tile edges.
            if (x < 2 || y < 2) v *= 0.78f;
            return glm::vec4(v, v, v * 0.97f, 1.0f);
        });
    if (n == "lines") return Marked(n, false);
    if (n == "bay") return Marked(n, true);
    if (n == "stripes") return Stripes(n);
    // The waiting bay: yellow paint on pale concrete; on it and at the win the pad fills with
    // colour and the marks turn white.
    if (n == "finish_white") return FinishPad(n, glm::vec3(0.9f, 0.91f, 0.92f), glm::vec3(1.0f, 0.74f, 0.06f));
    if (n == "finish_yellow") return FinishPad(n, glm::vec3(1.0f, 0.8f, 0.12f), glm::vec3(1.0f));
    if (n == "finish_green") return FinishPad(n, glm::vec3(0.2f, 0.78f, 0.34f), glm::vec3(1.0f));
    if (n == "water")
        return Paint(n, 256, [](int x, int y) {
            const float w = Fbm(x, y, 256, 4, 4, 41);
            const float ripple = std::sin((y / 256.0f * 8 + w * 3) * 6.2831853f) * 0.5f + 0.5f;
            glm::vec3 c = glm::mix(glm::vec3(0.1f, 0.45f, 0.75f), glm::vec3(0.25f, 0.65f, 0.9f), w);
            c += glm::vec3(0.12f) * std::pow(ripple, 12.0f);
            return glm::vec4(c, 1.0f);
        });
    if (n == "grass")
        return Paint(n, 256, [](int x, int y) {
            const float f = Fbm(x, y, 256, 4, 4, 61), g = Hash(x, y, 8);
            const glm::vec3 c = glm::mix(glm::vec3(0.3f, 0.62f, 0.24f), glm::vec3(0.45f, 0.75f, 0.3f), f);
            return glm::vec4(c * (0.94f + 0.12f * g), 1.0f);
        });
    if (n == "lawn") return Paint(n, 256, Lawn);
    if (n == "corrugated") return Paint(n, 64, Corrugated);
    if (n == "pavement") return Paint(n, 256, Pavement);
    if (n == "facade") return Paint(n, 128, Facade);
    if (n == "light_pool") return Paint(n, 64, LightPool);
    if (n == "clouds")
        return Paint(n, 256, [](int x, int y) {
            // Billows: a coarse shape with finer puffs on it, in every channel.
            const float v = std::clamp((Fbm(x, y, 256, 3, 5, 91) - 0.5f) * 1.9f + 0.5f, 0.0f, 1.0f);
            return glm::vec4(v, v, v, 1.0f);
        });
    if (n == "panel") return RoundedAlpha(n, 64, 20.0f);
    if (n == "circle") return RoundedAlpha(n, 64, 31.0f);
    return nullptr;
}

const std::vector<std::string> kBuiltIn = {
    "white", "asphalt", "concrete", "lines", "bay", "stripes", "finish_white", "finish_yellow",
    "finish_green", "water", "grass", "checker", "panel", "circle", "lawn", "corrugated",
    "pavement", "facade", "light_pool", "clouds"};

// --- the library ---

std::map<std::string, TexturePtr>& Table() {
    static std::map<std::string, TexturePtr> t;
    return t;
}

}  // namespace

TexturePtr TextureLibrary::Get(const std::string& name) {
    auto& t = Table();
    // Looked up before Build(), so a texture stored with Add() takes the place of a built-in of
    // the same name.
    if (auto it = t.find(name); it != t.end()) return it->second;
    TexturePtr tex = Build(name);
    if (!tex) {
        Log::Warning("unknown texture " + name + "; using the checker");
        // The checker is not stored under the unknown name, so a later Add() can still supply it.
        // The recursion ends there because "checker" has a painter.
        return Get("checker");
    }
    // These are single shapes, not ground tiles; clamping keeps sampling at one edge from reaching
    // the opposite one.
    if (name == "panel" || name == "circle" || name == "light_pool") {
        tex->wrap = Texture::Wrap::Clamp;
        tex->mipmaps = false;
    }
    t[name] = tex;
    return tex;
}

bool TextureLibrary::Has(const std::string& name) {
    return Table().count(name) > 0 ||
           std::find(kBuiltIn.begin(), kBuiltIn.end(), name) != kBuiltIn.end();
}

TexturePtr TextureLibrary::Find(const std::string& key) {
    if (key.empty()) return nullptr;
    if (Has(key)) return Get(key);
    // Keys that failed to load are kept here, so a sprite drawn every frame costs neither another
    // disk check nor another warning. The table is searched first, so a texture added later under
    // the key is still found.
    static std::set<std::string> missing;
    if (missing.count(key)) return nullptr;
    // Asset pictures are ours (trusted), read through SDL_image's PNG/JPEG loaders.
    const std::filesystem::path file = std::filesystem::path(Application::assetsPath()) / key;
    std::error_code ec;
    SDL_Surface* raw = std::filesystem::is_regular_file(file, ec) ? IMG_Load(file.string().c_str()) : nullptr;
    // RGBA32 means the byte order R, G, B, A on any machine, which is how Texture stores pixels.
    // The raw surface is freed whether or not the conversion worked.
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!s) {
        missing.insert(key);
        Log::Warning("no texture or picture named " + key);
        return nullptr;
    }
    auto t = std::make_shared<Texture>(s->w, s->h, key);
    auto& px = t->pixels();
    const auto row = static_cast<size_t>(s->w) * 4;
    // SDL's first row is the top and Texture's is the bottom, so rows are flipped: in a picture 4
    // high, row 0 goes to row 3. Copying by row also drops padding, since pitch may exceed width *
    // 4.
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch), row,
                    px.data() + static_cast<size_t>(s->h - 1 - y) * row);
    SDL_FreeSurface(s);
    Table()[key] = t;
    return t;
}

void TextureLibrary::Add(const std::string& name, TexturePtr texture) {
    if (texture && texture->name().empty()) texture->SetName(name);
    Table()[name] = std::move(texture);
}

std::vector<std::string> TextureLibrary::BuiltInNames() { return kBuiltIn; }

// Built-ins are painted again on the next Get(), as new objects that do not compare equal to
// handles kept from before.
void TextureLibrary::Clear() { Table().clear(); }

}  // namespace ty
