#include "level_objects/TutorialTrigger.h"

#include "platform/core/Inspector.h"
#include "platform/physics/Collider.h"

void TutorialTrigger::OnTriggerEnter(ty::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The truck is in a tutorial area. Nothing follows by design: the tutorial advances with the
    // HUD controls the player uses, not with where the truck is.
}

TY_REFLECT(TutorialTrigger) { (void)r; }
