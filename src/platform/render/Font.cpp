/*
 * Turns UTF-8 text into positioned glyph quads and widths, using stb_truetype for metrics and
 * rasterising. One fixed codepoint list underlies everything: its order indexes both the packed
 * glyphs of a bake and the advances read at load, so the two can be looked up with the same
 * position. Layout decodes the string, fetches or makes the atlas for the rounded size, then walks
 * the codepoints with kerning; measuring repeats that walk from the stored advances alone. A font
 * that failed to load keeps its byte buffer empty, and layout, measuring and metrics then fall
 * back to estimates.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/core/FileRead.h"

namespace ty {

namespace {
// Latin-1 plus the few symbols game screens use (arrows, stars, ticks, dashes, quotes, euro).
std::vector<int> Codepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    for (int c = 160; c < 256; ++c) cps.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                  0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x25B6, 0x2713, 0x2715, 0x2764, 0x21BB})
        cps.push_back(c);
    return cps;
}

const std::vector<int>& Cps() {
    static const std::vector<int> cps = Codepoints();
    return cps;
}

// Codepoint → position in Cps(); the same for every bake.
const std::map<int, int>& CpIndex() {
    // Built once on first use. It includes '?' (63, within the ASCII run), which DrawnIndex relies
    // on when it calls at().
    static const std::map<int, int> index = [] {
        std::map<int, int> m;
        for (size_t i = 0; i < Cps().size(); ++i) m[Cps()[i]] = static_cast<int>(i);
        return m;
    }();
    return index;
}

// Position in Cps() of the codepoint drawn for `cp`: itself when baked, else '?'.
size_t DrawnIndex(uint32_t cp) {
    auto it = CpIndex().find(static_cast<int>(cp));
    return static_cast<size_t>(it != CpIndex().end() ? it->second : CpIndex().at('?'));
}

// Larger sizes are drawn from the 128 px bake, scaled, to keep atlases small.
int BakeSize(float px) { return std::clamp(static_cast<int>(std::lround(px)), 4, 128); }

}  // namespace

bool Font::IsBaked(uint32_t codepoint) { return CpIndex().count(static_cast<int>(codepoint)) > 0; }

struct Font::Baked {
    int size = 0;
    TexturePtr atlas;
    std::vector<stbtt_packedchar> chars;  // in Cps() order
};

Font::Font(const std::string& path) {
    // A font file is a few hundred KiB.
    std::string bytes, why;
    if (ReadBoundedFile(path, bytes, why, 32u << 20)) data_.assign(bytes.begin(), bytes.end());
    auto* info = new stbtt_fontinfo{};
    if (data_.empty() || !stbtt_InitFont(info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        Log::Error("cannot load the font " + path + "; text will not be drawn");
        // Emptying the buffer is what makes ok() false. The info struct is still stored below, so
        // the destructor frees it on this path too.
        data_.clear();
    }
    info_ = info;
    if (ok())
        for (int cp : Cps()) {
            // One entry per codepoint in Cps() order, because MeasureWidth indexes this list with
            // DrawnIndex.
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(info, cp, &advance, &lsb);
            advances_.push_back(advance);
        }
}

Font::~Font() { delete static_cast<stbtt_fontinfo*>(info_); }

Font& Font::Default() {
    static Font f(TY_FONT_PATH);
    return f;
}

Font& Font::Bold() {
    static Font f(TY_FONT_BOLD_PATH);
    return f;
}

std::vector<uint32_t> Font::DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes, -1 for none valid. For C3 A9, n is
        // 1 and cp starts as 3; the loop then makes (3 << 6) | 0x29 = 233, which is é.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool bad = n < 0 || i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1 : 0);
        for (int k = 1; !bad && k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A
            // string ending in the cut-off sequence E2 82 yields two '?'.
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

Font::Metrics Font::GetMetrics(float px) const {
    // Estimates whose line height equals px.
    if (!ok()) return {px * 0.8f, -px * 0.2f, 0.0f};
    auto* info = static_cast<stbtt_fontinfo*>(info_);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(info, &a, &d, &g);
    const float s = stbtt_ScaleForPixelHeight(info, px);
    return {a * s, d * s, g * s};
}

Font::Baked& Font::BakedFor(float px) {
    const int size = BakeSize(px);
    if (auto it = baked_.find(size); it != baked_.end()) return *it->second;
    auto b = std::make_unique<Baked>();
    b->size = size;
    b->chars.resize(Cps().size());
    // Small sizes get double horizontal resolution, which keeps glyphs smoother at fractional x
    // positions.
    const int over = size < 40 ? 2 : 1;
    // Tries ever larger square atlases until every glyph fits; each attempt overwrites the glyph
    // records. At 4096 the result is kept even if some did not fit.
    for (int dim = 256; dim <= 4096; dim *= 2) {
        std::vector<unsigned char> gray(static_cast<size_t>(dim) * dim);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, gray.data(), dim, dim, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, over, 1);
        stbtt_pack_range range{};
        range.font_size = static_cast<float>(size);
        range.array_of_unicode_codepoints = const_cast<int*>(Cps().data());
        range.num_chars = static_cast<int>(Cps().size());
        range.chardata_for_range = b->chars.data();
        const int packed = stbtt_PackFontRanges(&pc, data_.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (!packed && dim < 4096) continue;
        // Coverage as alpha (drawn white), flipped so row 0 is the bottom as GL samples it.
        b->atlas = std::make_shared<Texture>(dim, dim, "font" + std::to_string(size), Texture::Format::Alpha8);
        auto& alpha = b->atlas->pixels();
        for (int y = 0; y < dim; ++y)
            std::copy_n(gray.data() + static_cast<size_t>(y) * dim, dim,
                        alpha.data() + static_cast<size_t>(dim - 1 - y) * dim);
        b->atlas->wrap = Texture::Wrap::Clamp;
        b->atlas->mipmaps = false;
        break;
    }
    // Taken before the move, which leaves b null. The map owns bakes through pointers, so
    // references stay valid as more sizes are added.
    auto& ref = *b;
    baked_[size] = std::move(b);
    return ref;
}

const TexturePtr& Font::Atlas(float px) { return BakedFor(px).atlas; }

float Font::LayoutLine(const std::string& utf8, float px, std::vector<Glyph>& out) {
    const auto cps = DecodeUtf8(utf8);
    if (!ok()) return 0.55f * px * static_cast<float>(cps.size());
    Baked& b = BakedFor(px);
    // The bake got no atlas; no quads are appended.
    if (!b.atlas) return 0.0f;
    auto* info = static_cast<stbtt_fontinfo*>(info_);
    const float scale = px / static_cast<float>(b.size);
    const float kernScale = stbtt_ScaleForPixelHeight(info, px);
    const float dim = static_cast<float>(b.atlas->width());
    float x = 0.0f;
    int prev = 0;
    for (uint32_t cp : cps) {
        const size_t i = DrawnIndex(cp);
        const int c = Cps()[i];
        // Kerning uses the codepoint really drawn, so a replaced character kerns as '?'.
        if (prev) x += kernScale * static_cast<float>(stbtt_GetCodepointKernAdvance(info, prev, c));
        const stbtt_packedchar& pc = b.chars[i];
        if (c != ' ') {
            Glyph g;
            // stb offsets run downwards from the baseline, so y is negated and top and bottom
            // swap.
            g.min = glm::vec2(x + pc.xoff * scale, -pc.yoff2 * scale);
            g.max = glm::vec2(x + pc.xoff2 * scale, -pc.yoff * scale);
            // Matches the flipped atlas rows: in a 256 atlas, a glyph on rows 10 to 30 gets v from
            // about 0.883 to 0.961.
            g.uvMin = glm::vec2(pc.x0 / dim, 1.0f - pc.y1 / dim);
            g.uvMax = glm::vec2(pc.x1 / dim, 1.0f - pc.y0 / dim);
            out.push_back(g);
        }
        // A space adds its advance but no quad, so the output can hold fewer glyphs than the text
        // has codepoints.
        x += pc.xadvance * scale;
        prev = c;
    }
    return x;
}

// The advance LayoutLine gives, from the font's metrics: measuring (best-fit text tries every
// size down from the largest) bakes no atlas. The arithmetic is the bake's own (its advance at
// the bake size, scaled), so both give the same width to the last bit.
float Font::MeasureWidth(const std::string& utf8, float px) {
    const auto cps = DecodeUtf8(utf8);
    if (!ok()) return 0.55f * px * static_cast<float>(cps.size());
    auto* info = static_cast<stbtt_fontinfo*>(info_);
    const int size = BakeSize(px);
    const float bakeScale = stbtt_ScaleForPixelHeight(info, static_cast<float>(size));
    const float scale = px / static_cast<float>(size);
    const float kernScale = stbtt_ScaleForPixelHeight(info, px);
    float x = 0.0f;
    int prev = 0;
    for (uint32_t cp : cps) {
        const size_t i = DrawnIndex(cp);
        const int c = Cps()[i];
        if (prev) x += kernScale * static_cast<float>(stbtt_GetCodepointKernAdvance(info, prev, c));
        // Kept as two separate multiplications, as in the bake and layout; merging the scales
        // could round differently and break the exact match.
        const float xadvance = bakeScale * static_cast<float>(advances_[i]);
        x += xadvance * scale;
        prev = c;
    }
    return x;
}

}  // namespace ty
