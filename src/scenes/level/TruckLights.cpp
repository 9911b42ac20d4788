/*
 * Derives three states each frame, braking, reversing and night, and turns them into lamp
 * materials when one of them changes. Update compares them with the values last applied, and Apply
 * then works from the stored members alone.
 */
#include "scenes/level/TruckLights.h"

#include "level_play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/TruckController.h"
#include "content/TruckParts.h"
#include "scenes/level/LevelLookup.h"

void TruckLights::OnEnable() {
    // Forces a full pass, since the stored states may match while the lamps have never been set.
    applied_ = false;
    Update();
}

void TruckLights::Update() {
    // Without a controller the truck counts as neither braking nor reversing, but the night lamps
    // still work.
    const ty::TruckController* truck = gameObject().GetComponent<ty::TruckController>();
    const bool braking = truck && truck->lastInput().brake > kBrakeThreshold;
    const bool reversing = truck && truck->gear() == ty::Gear::Reverse;
    const bool night = scenes::level::IsNightLevel(levelSettings);
    // Most frames change nothing: the lamps are only touched when one of the three states moves.
    if (applied_ && braking == braking_ && reversing == reversing_ && night == night_) return;
    braking_ = braking;
    reversing_ = reversing;
    night_ = night;
    // The first pass after enabling sets every group present, whatever emission it already has.
    Apply(!applied_);
    applied_ = true;
}

void TruckLights::Apply(bool force) {
    struct Group {
        ty::MeshRenderer* r;
        const content::LampLook& look;
        float glow;
    };
    // Braking wins over night: a braking truck's tail lamps are fully lit by day and by night, and
    // fall back to dim or off on release.
    const float tail = braking_ ? 1.0f : night_ ? content::kBrakeLamp.dim : 0.0f;
    const Group groups[3] = {{headlights.TryGet(), content::kHeadLamp, night_ ? 1.0f : 0.0f},
                             {brakeLights.TryGet(), content::kBrakeLamp, tail},
                             {reverseLights.TryGet(), content::kReverseLamp, reversing_ ? 1.0f : 0.0f}};
    for (const Group& g : groups) {
        // A group's look is told by its emission (the tail lamps have three: off, dim, lit).
        if (!g.r || (!force && g.r->material().emission == g.look.glow * g.glow)) continue;
        g.r->SetMaterial(content::LampMaterial(g.look, g.glow));
    }
    // The pool of light is a whole object rather than a lamp material, so it is switched on and
    // off instead.
    if (ty::GameObject* pool = lightPool.TryGet(); pool && pool->activeSelf() != night_) pool->SetActive(night_);
}

TY_REFLECT(TruckLights) {
    r.Field("headlights", &TruckLights::headlights);
    r.Field("brakeLights", &TruckLights::brakeLights);
    r.Field("reverseLights", &TruckLights::reverseLights);
    r.Field("lightPool", &TruckLights::lightPool);
    r.Field("braking", &TruckLights::braking_);
    r.Field("reversing", &TruckLights::reversing_);
    r.Field("night", &TruckLights::night_);
}
