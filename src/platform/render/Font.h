#pragma once
// A TrueType font (DejaVu Sans by default) rasterised with stb_truetype into one atlas texture
// per pixel size, on demand. Measuring and laying out text needs no GL, so headless runs measure
// exactly as windowed ones. Text is UTF-8; glyphs the atlas lacks show as '?'.
// Layout coordinates are pixels with y up, relative to the start of the baseline.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace ty {

class Font {
public:
    struct Glyph {
        glm::vec2 min, max;      // quad corners, y up from the baseline
        glm::vec2 uvMin, uvMax;  // in the atlas (v up)
    };
    struct Metrics {
        float ascent, descent, lineGap;  // descent is negative
        float lineHeight() const { return ascent - descent + lineGap; }
    };

    // Loads a .ttf file; check ok() afterwards (a missing file is logged once).
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans and DejaVu Sans Bold (TY_FONT_PATH, TY_FONT_BOLD_PATH).
    static Font& Default();
    static Font& Bold();

    bool ok() const { return !data_.empty(); }
    Metrics GetMetrics(float pixelSize) const;
    float MeasureWidth(const std::string& utf8, float pixelSize);
    // Appends the glyph quads of one line (no line breaks) and returns its advance.
    float LayoutLine(const std::string& utf8, float pixelSize, std::vector<Glyph>& out);
    // The atlas the quads of `pixelSize` refer to.
    const TexturePtr& Atlas(float pixelSize);

    static std::vector<uint32_t> DecodeUtf8(const std::string& s);
    // Whether the atlases carry this codepoint (the same set for every font and size); text
    // using one they lack shows '?' there.
    static bool IsBaked(uint32_t codepoint);

private:
    struct Baked;
    Baked& BakedFor(float pixelSize);
    std::vector<unsigned char> data_;
    void* info_ = nullptr;  // stbtt_fontinfo
    std::vector<int> advances_;  // unscaled advance of each baked codepoint, for measuring
    std::map<int, std::unique_ptr<Baked>> baked_;
};

}  // namespace ty
