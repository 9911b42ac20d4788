#pragma once
// A push button: onClick runs when a finger that went down on the button is lifted over it.
// Releasing elsewhere cancels the click.
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ty {

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace ty
