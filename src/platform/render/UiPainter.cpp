/*
 * Turns the UI draw list into 2D batch calls. Paint() walks the list in order, sets or lifts the
 * scissor as items move between camera canvases and others, and sends images to DrawImage() and
 * text to DrawText(). An image becomes a shape, nine-slice, pie or quad depending on its sprite
 * and type. Text goes through Layout(), which relies on the public FitSize() and WrapLines(), so
 * outside measuring code gets the same line breaks. Rectangles are in screen pixels with y
 * upwards; font sizes are multiplied by the canvas scale first.
 */
#include "platform/render/UiPainter.h"

// Sections: text layout, images, the paint loop.
#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/constants.hpp>

#include "platform/render/Batch2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace ty {

namespace {

// --- text layout ---

struct Lines {
    std::vector<std::string> lines;
    float px;
};

Lines Layout(Font& font, const Text& t, glm::vec2 box, float scale) {
    const float maxPx = std::max(1.0f, t.fontSize * scale);
    float px = maxPx;
    if (t.bestFit) px = UiPainter::FitSize(font, t.text, maxPx, std::max(1.0f, t.minSize * scale), box);
    return {UiPainter::WrapLines(font, t.text, px, box.x), px};
}

void DrawText(Batch2D& batch, const Text& t, const UiRect& r, glm::vec4 color, float scale) {
    if (t.text.empty() || color.a <= 0.0f) return;
    Font& font = t.bold ? Font::Bold() : Font::Default();
    const Lines l = Layout(font, t, r.size(), scale);
    const Font::Metrics m = font.GetMetrics(l.px);
    const float lh = m.lineHeight();
    const float block = lh * static_cast<float>(l.lines.size());
    const int a = static_cast<int>(t.alignment);
    // Relies on the anchors being numbered row by row from the upper left: value 5 gives row 1 and
    // col 2, middle right.
    const int row = a / 3, col = a % 3;  // row 0 upper, 1 middle, 2 lower; col 0 left ...
    // Lines run downwards from here. A middle-aligned block taller than the rectangle spills
    // equally above and below.
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + block * 0.5f : r.min.y + block;
    for (const std::string& line : l.lines) {
        const float baseline = std::round(top - m.ascent - m.lineGap * 0.5f);
        const float w = font.MeasureWidth(line, l.px);
        const float x = col == 0 ? r.min.x : col == 1 ? r.center().x - w * 0.5f : r.max.x - w;
        batch.Text(font, line, glm::vec2(std::round(x), baseline), l.px, color);
        top -= lh;
    }
}

// --- images ---

glm::vec4 UvRect(const Sprite& s, const TexturePtr& tex) {
    // A sprite rectangle without width or height means the whole texture. Otherwise x, y, width
    // and height in pixels become corner fractions: (64, 32, 128, 64) in a 256 x 128 texture gives
    // (0.25, 0.25, 0.75, 0.75).
    if (!tex || s.rect.z <= 0.0f || s.rect.w <= 0.0f) return {0, 0, 1, 1};
    const glm::vec2 size(tex->width(), tex->height());
    return {s.rect.x / size.x, s.rect.y / size.y, (s.rect.x + s.rect.z) / size.x,
            (s.rect.y + s.rect.w) / size.y};
}

// Rectangle shrunk to the sprite's aspect, centred.
UiRect Fit(UiRect r, float aspect) {
    if (aspect <= 0.0f) return r;
    const glm::vec2 c = r.center();
    glm::vec2 s = r.size();
    // Only the side that is too long shrinks: 200 x 100 at aspect 1 becomes 100 x 100.
    if (s.x / std::max(s.y, 1e-4f) > aspect) s.x = s.y * aspect; else s.y = s.x / aspect;
    return {c - s * 0.5f, c + s * 0.5f};
}

void DrawImage(Batch2D& batch, const Image& img, UiRect r, glm::vec4 color, float scale, float angle) {
    const Sprite* s = img.sprite.get();
    if (s) color *= s->color;
    if (color.a <= 0.0f) return;
    // Taken from the full rectangle, so a partly filled image still turns about the centre of the
    // whole.
    const glm::vec2 pivot = r.center();
    if (!s || s->textureKey.empty()) {
        batch.Quad(r.min, r.max, color, nullptr, glm::vec2(0), glm::vec2(1), angle, pivot);
        return;
    }
    if (s->textureKey.rfind("shape:", 0) == 0) {
        const std::string shape = s->textureKey.substr(6);
        if (shape == "circle") {
            r = Fit(r, 1.0f);
            batch.RoundedRect(r.min, r.max, std::min(r.width(), r.height()) * 0.5f, color, 0.0f, angle, pivot);
        } else {
            batch.RoundedRect(r.min, r.max, s->border.x * scale, color,
                              shape == "outline" ? std::max(1.0f, s->border.y * scale) : 0.0f, angle, pivot);
        }
        return;
    }
    const TexturePtr tex = TextureLibrary::Find(s->textureKey);
    const glm::vec4 uv = UvRect(*s, tex);
    if (img.preserveAspect && tex) {
        // Measures the sprite's own region, not the whole texture, so one cell of a sheet keeps
        // its shape.
        const float w = (uv.z - uv.x) * tex->width(), h = (uv.w - uv.y) * tex->height();
        r = Fit(r, w / std::max(h, 1e-4f));
    }
    switch (img.type) {
    case ImageType::Sliced:
        if (s->border != glm::vec4(0.0f)) {
            batch.NineSlice(r.min, r.max, tex, uv, s->border, scale, color);
            return;
        }
        break;
    case ImageType::Filled: {
        const float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (img.fillMethod == FillMethod::Radial360) {
            // Origins: 0 bottom, 1 right, 2 top, 3 left; angles clockwise from up.
            const float start = glm::pi<float>() * (1.0f - 0.5f * static_cast<float>(img.fillOrigin & 3));
            // Origin 1 starts at pi / 2, the right; a clockwise quarter fill adds pi / 2 and ends
            // at pi, the bottom.
            const float sweep = glm::two_pi<float>() * f * (img.fillClockwise ? 1.0f : -1.0f);
            batch.Pie(r.center(), r.size() * 0.5f, start, start + sweep, color, tex, uv);
            return;
        }
        UiRect part = r;
        glm::vec4 puv = uv;
        if (img.fillMethod == FillMethod::Horizontal) {
            // Rectangle and UVs are cut by the same fraction, so the picture is cropped, not
            // squeezed: 200 pixels at 0.25 show 50 pixels and a quarter of the UV range.
            const float cut = r.width() * f, ucut = (uv.z - uv.x) * f;
            if (img.fillOrigin == 0) { part.max.x = r.min.x + cut; puv.z = uv.x + ucut; }
            else { part.min.x = r.max.x - cut; puv.x = uv.z - ucut; }
        } else {
            const float cut = r.height() * f, vcut = (uv.w - uv.y) * f;
            if (img.fillOrigin == 0) { part.max.y = r.min.y + cut; puv.w = uv.y + vcut; }
            else { part.min.y = r.max.y - cut; puv.y = uv.w - vcut; }
        }
        batch.Quad(part.min, part.max, color, tex, {puv.x, puv.y}, {puv.z, puv.w}, angle, pivot);
        return;
    }
    case ImageType::Simple: break;
    }
    batch.Quad(r.min, r.max, color, tex, {uv.x, uv.y}, {uv.z, uv.w}, angle, pivot);
}

// Rotation about the view axis, from the graphic's world rotation (spinning icons).
float ScreenAngle(const Graphic& g) {
    // Measures where the turned x axis points: a quarter turn about z sends it to (0, 1, 0),
    // giving pi / 2. Without rotation the angle is 0, which Paint() tests for.
    const glm::vec3 right = g.transform().rotation() * glm::vec3(1, 0, 0);
    return std::atan2(right.y, right.x);
}

}  // namespace

std::vector<std::string> UiPainter::WrapLines(Font& font, const std::string& text, float px, float width) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= lets an empty text, or one that ends in a newline, still produce a last empty line.
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Greedy wrap at spaces; a word longer than the line stays whole.
        std::string line;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            if (sp == std::string::npos) sp = para.size();
            const std::string word = para.substr(i, sp - i);
            const std::string trial = line.empty() ? word : line + " " + word;
            // The first word of a line is taken without a test, so the loop moves on even when it
            // is too wide. A width of 0 or less turns wrapping off, and the half pixel absorbs
            // rounding.
            if (!line.empty() && width > 0.0f && font.MeasureWidth(trial, px) > width + 0.5f) {
                out.push_back(line);
                line = word;
            } else {
                line = trial;
            }
            i = sp + 1;
        }
        out.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

float UiPainter::FitSize(Font& font, const std::string& text, float maxSize, float minSize, glm::vec2 box) {
    // Wraps afresh at every size, since line breaks depend on it. From 20.6 with a minimum of 12
    // this tests 20 down to 13, then returns 12 untested, so the result may still overflow the
    // box.
    for (float px = std::floor(maxSize); px > minSize; px -= 1.0f) {
        const auto lines = WrapLines(font, text, px, box.x);
        bool fits = font.GetMetrics(px).lineHeight() * static_cast<float>(lines.size()) <= box.y + 0.5f;
        // Width needs its own check because WrapLines() leaves over-long words whole.
        for (size_t i = 0; fits && i < lines.size(); ++i)
            fits = font.MeasureWidth(lines[i], px) <= box.x + 0.5f;
        if (fits) return px;
    }
    return minSize;
}

// --- the paint loop ---

int UiPainter::Paint(Batch2D& batch, const UiModule& ui, int screenWidth, int screenHeight) {
    int drawn = 0;
    // Remembers whose camera rectangle is set, so the scissor changes once per run of a canvas's
    // items and not for every item.
    const Canvas* clipFor = nullptr;
    bool clipped = false;
    for (const UiDrawItem& item : ui.CollectDrawList()) {
        if (!item.canvas || !item.graphic) continue;
        // Camera canvases: over their camera's viewport while it is enabled.
        if (item.canvas->isDrawnByCamera()) {
            auto* cam = dynamic_cast<Camera*>(item.canvas->worldCamera.TryGet());
            if (cam && !cam->isActiveAndEnabled()) continue;
            if (cam && item.canvas != clipFor) {
                batch.SetScissor(cam->pixelRect(screenWidth, screenHeight));
                clipFor = item.canvas;
                clipped = true;
            }
        } else if (clipped) {
            batch.SetScissor(std::nullopt);
            clipped = false;
            clipFor = nullptr;
        }
        const float scale = item.canvas->scaleFactor();
        if (auto* img = dynamic_cast<const Image*>(item.graphic)) {
            const float angle = ScreenAngle(*img);
            UiRect r = item.rect;
            // The rectangle is moved but not turned here, because DrawImage() then rotates it
            // about its own centre.
            if (angle != 0.0f) {  // a turned group: each part moves round the group's pivot
                const glm::vec2 shift = RectTransform::TurnedCentreOf(img->gameObject()) - r.center();
                r = {r.min + shift, r.max + shift};
            }
            DrawImage(batch, *img, r, item.color, scale, angle);
            ++drawn;
        } else if (auto* txt = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(batch, *txt, item.rect, item.color, scale);
            ++drawn;
        }
    }
    // Lifts the last camera's clip so it does not carry over to whatever the batch draws next.
    if (clipped) batch.SetScissor(std::nullopt);
    return drawn;
}

}  // namespace ty
