#pragma once
// A hold-to-press control (pedals, steering buttons): pressed from finger down until that finger
// lifts, wherever it has moved meanwhile. Code may set the state too (the brake override): a
// SetPressed(true) stays until code clears it or a finger on the control is lifted.
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/IPressable.h"

namespace ty {

class HoldButton : public Selectable, public IPressable {
public:
    Event<> onPressed;   // the state went from released to pressed
    Event<> onReleased;  // the state went from pressed to released

    bool isPressed() const { return pressed_; }
    bool IsPressed() const override { return pressed_; }
    void SetPressed(bool p) override;

    glm::vec4 CurrentTint() const override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

private:
    bool pressed_ = false;
};

}  // namespace ty
