#pragma once
// A UI graphic that shows a sprite (or a plain colour when it has none): stretched, nine-sliced
// by the sprite's border, or partly filled (progress bars, radial rings).
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace ty {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0..1 of the image shown when type is Filled.
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float f);
};

}  // namespace ty
