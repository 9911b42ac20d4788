/*
 * Passes a pointer click on to the listeners of onClick.
 */
#include "platform/ui/Button.h"

namespace ty {

void Button::OnPointerClick(const PointerEventData&) { onClick.Invoke(); }

}  // namespace ty
