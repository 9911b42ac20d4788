/*
 * Captions the current tutorial step and fits the ring around that step's control. TutorialScript
 * owns the step counter, the ring and the controls, and this component only reads the step and
 * redraws. Working in LateUpdate from the control's current screen rectangle lets the ring follow
 * layout changes.
 */
#include "frontend/TutorialHints.h"

#include <algorithm>

#include "frontend/TutorialScript.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

const char* TutorialHints::StepText(int step) {
    switch (step) {
    case 1: return "Tap ENGINE to start";
    case 2: return "Hold GAS to drive";
    case 3: return "Pause here any time";
    default: return "";
    }
}

void TutorialHints::LateUpdate() {
    TutorialScript* t = TutorialScript::instance.TryGet();
    if (!t || !t->circleImage || !t->circleImage->activeInHierarchy()) return;
    if (ty::Text* h = hint.TryGet()) {
        const char* step = StepText(TutorialScript::count);
        if (h->text != step) h->text = step;  // a step's caption is copied once, not every frame
    }
    ty::GameObject* control = TutorialScript::count == 1   ? t->startButton.TryGet()
                              : TutorialScript::count == 2 ? t->GasButton.TryGet()
                              : TutorialScript::count == 3 ? t->pauseButton.TryGet()
                                                           : nullptr;
    ty::Canvas* canvas = ty::Canvas::RootOf(*t->circleImage);
    if (!control || !canvas) return;
    // The floor keeps the division by scale below from dividing by zero.
    const float scale = std::max(canvas->scaleFactor(), 1e-3f);
    const ty::UiRect c = ty::RectTransform::ScreenRectOf(*control);
    // Screen pixels: at scale 2 a 200x100 control gives 200 + 72 = 272, stored as a sizeDelta of
    // 136 canvas units.
    const float size = std::max(c.width(), c.height()) + 36.0f * scale;
    auto& ring = ty::RectTransform::Of(*t->circleImage);
    ring.sizeDelta = glm::vec2(size / scale);
    const ty::UiRect screen = canvas->screenRect();
    const float r = size * 0.5f + 2.0f * scale;
    glm::vec2 at = c.center();
    // The inner max keeps the upper bound from dropping below the lower one on a tiny screen,
    // which std::clamp does not allow.
    at.x = std::clamp(at.x, screen.min.x + r, std::max(screen.min.x + r, screen.max.x - r));
    at.y = std::clamp(at.y, screen.min.y + r, std::max(screen.min.y + r, screen.max.y - r));
    ring.SetScreenCenter(at);
}
