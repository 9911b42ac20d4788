/*
 * Clamps the fill share, so 1.2 is stored as 1.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace ty {

void Image::SetFillAmount(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }

}  // namespace ty
