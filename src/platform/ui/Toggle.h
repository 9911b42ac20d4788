#pragma once
// An on/off switch: a click flips isOn; the check graphic's object is shown while on.
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ty {

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    // Shown while on (its object is activated and deactivated).
    Ref<GameObject> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData&) override;
    void UpdateVisuals();

private:
    bool isOn_ = false;
};

}  // namespace ty
