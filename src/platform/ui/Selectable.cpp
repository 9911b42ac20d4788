/*
 * Derives the tint from the current state, testing interactability first, so a disabled control
 * shows its disabled colour even with a finger still down.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/Graphic.h"

namespace ty {

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

glm::vec4 Selectable::CurrentTint() const {
    if (!IsInteractable()) return colors.disabledColor;
    if (isPointerDown()) return colors.pressedColor;
    return colors.normalColor;
}

Graphic* Selectable::ResolveTargetGraphic() const {
    if (Graphic* g = targetGraphic.TryGet()) return g;
    return gameObject().GetComponent<Graphic>();
}

}  // namespace ty
