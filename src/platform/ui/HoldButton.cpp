#include "platform/ui/HoldButton.h"

namespace ty {

void HoldButton::SetPressed(bool p) {
    if (p == pressed_) return;
    pressed_ = p;
    if (p)
        onPressed.Invoke();
    else
        onReleased.Invoke();
}

glm::vec4 HoldButton::CurrentTint() const {
    if (!IsInteractable()) return colors.disabledColor;
    return pressed_ ? colors.pressedColor : colors.normalColor;
}

void HoldButton::OnPointerDown(const PointerEventData&) { SetPressed(true); }

void HoldButton::OnPointerUp(const PointerEventData&) {
    // With two fingers on one pedal it stays down until the last one lifts.
    if (!isPointerDown()) SetPressed(false);
}

}  // namespace ty
