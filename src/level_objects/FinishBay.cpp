/*
 * Measures a truck's ground rectangle from its box colliders and resizes the box collider on this
 * object to suit. Awake takes the truck GameManager has chosen and hands FootprintOf's result to
 * FitTo, which gets the plan size from TriggerSize. The truck index must therefore be settled
 * before this object wakes.
 */
#include "level_objects/FinishBay.h"

#include <algorithm>

#include "level_play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/physics/BoxCollider.h"

TruckFootprint FinishBay::FootprintOf(const ty::GameObject& truck) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto* c : truck.GetComponentsInChildren<ty::BoxCollider>(true)) {
        if (c->isTrigger()) continue;
        const glm::vec3 centre = c->transform().localPosition() + c->center();
        const glm::vec3 half = c->size() * 0.5f;
        lo = glm::min(lo, glm::vec2(centre.x - half.x, centre.z - half.z));
        hi = glm::max(hi, glm::vec2(centre.x + half.x, centre.z + half.z));
    }
    // With no solid box the starting extremes stay crossed, and the footprint is returned as zero.
    if (hi.x < lo.x) return {};
    return {(lo + hi) * 0.5f, hi - lo};
}

glm::vec2 FinishBay::TriggerSize(glm::vec2 bay, glm::vec2 truck) {
    // A 4 x 10 bay and a 2.5 x 6 truck give 1.3 x 3.8; a truck 4 wide would give -0.2 across,
    // raised to 0.02.
    return glm::max(bay - truck - glm::vec2(kProbeSize), glm::vec2(kLeastTrigger));
}

void FinishBay::FitTo(const TruckFootprint& truck) {
    auto* box = gameObject().GetComponent<ty::BoxCollider>();
    if (!box) return;
    const glm::vec2 s = TriggerSize(baySize, truck.size);
    box->SetSize({s.x, kTriggerHeight, s.y});
    box->SetCenter({0.0f, kTriggerHeight * 0.5f, 0.0f});
}

void FinishBay::Awake() {
    GameManager* gm = GameManager::Instance.TryGet();
    const int n = gm ? gm->currentTruckIndex : -1;
    ty::GameObject* truck =
        n >= 0 && static_cast<size_t>(n) < gm->allTrucks.size() ? gm->allTrucks[static_cast<size_t>(n)].TryGet() : nullptr;
    // Without a truck to fit (a course built on its own) the trigger is the bay itself.
    FitTo(truck ? FootprintOf(*truck) : TruckFootprint{});
}

TY_REFLECT(FinishBay) { r.Field("baySize", &FinishBay::baySize); }
