/*
 * Each frame shows or hides the listed outlines to match whether the current level is a night one,
 * touching only those whose state differs.
 */
#include "scenes/level/NightOutlines.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "scenes/level/LevelLookup.h"

void NightOutlines::Update() {
    const bool night = scenes::level::IsNightLevel(levelSettings);
    for (const auto& o : outlines)
        if (ty::GameObject* go = o.TryGet(); go && go->activeSelf() != night) go->SetActive(night);
}

TY_REFLECT(NightOutlines) { r.Field("outlines", &NightOutlines::outlines); }
