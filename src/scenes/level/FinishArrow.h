#pragma once
// A badge at the left edge of the HUD with an arrow towards the finish pad, shown while the pad
// is out of the driving camera's view (behind the truck, off to a side), so the way on is
// never lost. Eight directions, as the screen sees them.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty { class Text; }

class FinishArrow : public ty::Component {
public:
    ty::Ref<ty::GameObject> badge;
    ty::Ref<ty::Text> glyph;
    // The arrow for a screen direction (y up), e.g. "\u2191" straight up.
    static const char* ArrowFor(float dx, float dy);
    void LateUpdate() override;
};
