#pragma once
// A badge at the left edge of the HUD with an arrow towards the finish pad, shown while the pad
// is out of the driving camera's view (behind the truck, off to a side), so the way on is
// never lost. Eight directions, as the screen sees them. The arrow is a drawn shape turned to
// the direction, so no direction depends on a glyph the font may lack.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty { class Transform; }

class FinishArrow : public ty::Component {
public:
    ty::Ref<ty::GameObject> badge;
    // The arrow's shape, drawn pointing up; turned about its centre.
    ty::Ref<ty::Transform> shape;
    // The turn for a screen direction (y up): degrees anticlockwise from up, in steps of 45.
    static float TurnFor(float dx, float dy);
    void LateUpdate() override;
};
