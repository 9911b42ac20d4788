#pragma once
// A text label. The renderer lays the string out in the element's rectangle with the given
// alignment; fontSize is in canvas units (scaled with the canvas).
#include <string>

#include "platform/ui/Graphic.h"

namespace ty {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // Shrink the font (down to minSize) until the text fits the rectangle.
    bool bestFit = false;
    int minSize = 10;
};

}  // namespace ty
