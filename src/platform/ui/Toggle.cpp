/*
 * Keeps the switch state and the check object in step; visuals change before onValueChanged fires,
 * so a listener already sees the new state.
 */
#include "platform/ui/Toggle.h"

namespace ty {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateVisuals();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateVisuals();
}

void Toggle::OnPointerClick(const PointerEventData&) { SetIsOn(!isOn_); }

void Toggle::UpdateVisuals() {
    if (GameObject* g = graphic.TryGet())
        if (g->activeSelf() != isOn_) g->SetActive(isOn_);
}

}  // namespace ty
