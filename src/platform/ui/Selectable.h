#pragma once
// Base of the UI controls. The UI module delivers pointer events to the control that owns the
// topmost raycast-target graphic under a finger (that graphic's object or its nearest ancestor
// with a Selectable):
//   press (finger down) -> OnPointerDown; moves while held -> OnDrag;
//   release -> OnPointerUp, then OnPointerClick when the finger is still over the same control.
// A control that is not interactable, or disabled, receives nothing, yet still blocks what lies
// beneath it. The pressed control hears OnPointerUp even if it was deactivated meanwhile, so a
// pedal never stays down after the finger has lifted.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEventData.h"

namespace ty {

class Graphic;

struct ColorBlock {
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
public:
    // The graphic tinted by the control's state; the Graphic on the same object when unset.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool i) { interactable_ = i; }
    // Interactable, enabled and active in the hierarchy.
    bool IsInteractable() const;
    // A finger that went down on this control is still down.
    bool isPointerDown() const { return pointerDownCount_ > 0; }

    // The state colour for targetGraphic; the UI module applies it every frame.
    virtual glm::vec4 CurrentTint() const;
    Graphic* ResolveTargetGraphic() const;

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}

    // UI module internals: pressed-state bookkeeping around the virtual calls.
    void NotePointerDown() { ++pointerDownCount_; }
    void NotePointerUp() { if (pointerDownCount_ > 0) --pointerDownCount_; }

private:
    bool interactable_ = true;
    int pointerDownCount_ = 0;
};

}  // namespace ty
