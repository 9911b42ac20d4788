#pragma once
// Rides on the truck and registers the win when the truck enters the finish pad. The pad's
// texture shows where the truck is: yellow once at the win, green while on it, white after.
#include "platform/core/Component.h"

class PlayerTrigger : public ty::Component {
public:
    void OnTriggerEnter(ty::Collider& other) override;
    void OnTriggerStay(ty::Collider& other) override;
    void OnTriggerExit(ty::Collider& other) override;
};
