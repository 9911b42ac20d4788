#pragma once
// A trigger zone that recognises the truck and, by design, does nothing with it: the first-level
// tutorial follows the HUD controls instead. Kept so level files can mark tutorial areas.
#include "platform/core/Component.h"

class TutorialTrigger : public ty::Component {
public:
    void OnTriggerEnter(ty::Collider& other) override;
};
