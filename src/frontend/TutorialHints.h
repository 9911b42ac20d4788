#pragma once
// The tutorial's words and ring placement: each step says what to do ("Tap ENGINE to start",
// "Hold GAS to drive", "Pause here any time"), and the ring fits round the ringed control and
// stays inside the screen (a control at the edge keeps its ring whole).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty { class Text; }

class TutorialHints : public ty::Component {
public:
    ty::Ref<ty::Text> hint;
    static const char* StepText(int step);
    void LateUpdate() override;
};
