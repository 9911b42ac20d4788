#pragma once
// Draws the UI module's draw list with the 2D batch: images (plain colour, simple, nine-sliced,
// filled, radial) and text (word-wrapped, aligned, best fit), in the list's back-to-front order.
// Canvases drawn by a camera appear over that camera's viewport and only while it is enabled.
//
// Sprites whose texture key starts with "shape:" are drawn as crisp distance-field shapes:
//   "shape:rounded"  rounded rectangle, corner radius = sprite border.x (canvas units)
//   "shape:outline"  its outline, radius border.x, line width border.y
//   "shape:circle"   the largest circle in the rectangle
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ty {

class Batch2D;
class Font;
class UiModule;
enum class TextAnchor;

class UiPainter {
public:
    // Returns the number of graphics drawn.
    static int Paint(Batch2D& batch, const UiModule& ui, int screenWidth, int screenHeight);

    // Text layout shared with measuring code: lines after word wrapping to `width` pixels
    // (explicit '\n' breaks too).
    static std::vector<std::string> WrapLines(Font& font, const std::string& text, float px,
                                              float width);
    // The largest size from `maxSize` down to `minSize` at which the wrapped text fits.
    static float FitSize(Font& font, const std::string& text, float maxSize, float minSize,
                         glm::vec2 box);
};

}  // namespace ty
