/*
 * Builds a truck's two particle emitters and drives them in different ways. Update steers the
 * exhaust continuously from the gas pedal, while the dust stays idle until Knock places it, sets
 * its burst and plays it.
 */
#include "scenes/level/TruckParticles.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/TruckController.h"

TruckParticles& TruckParticles::AddTo(ty::GameObject& truck, glm::vec3 exhaustTop) {
    auto& fx = truck.AddComponent<TruckParticles>();
    ty::GameObject& stack = truck.CreateChild("ExhaustPuffs");
    stack.transform().SetLocalPosition(exhaustTop);
    auto& puffs = stack.AddComponent<ty::ParticleSystem>();
    puffs.playOnEnable = false;
    // No burst: the puffs come from the emission rate, which Update sets each frame.
    puffs.burstCount = 0;
    puffs.loop = true;
    puffs.duration = 1.0f;
    puffs.lifetimeMin = 0.6f;
    puffs.lifetimeMax = 1.1f;
    puffs.speedMin = 0.8f;
    puffs.speedMax = 1.6f;
    puffs.coneAngle = 20.0f;
    puffs.sizeMin = 0.14f;
    puffs.sizeMax = 0.26f;
    puffs.gravity = -0.6f;  // warm: it rises
    puffs.drag = 1.5f;
    puffs.palette = {{0.32f, 0.32f, 0.34f, 0.45f}, {0.42f, 0.42f, 0.44f, 0.35f}};
    fx.exhaust = &puffs;

    ty::GameObject& knock = truck.CreateChild("KnockDust");
    auto& dust = knock.AddComponent<ty::ParticleSystem>();
    // Knock alone starts this emitter, after choosing its burst count and colours.
    dust.playOnEnable = false;
    dust.duration = 0.05f;
    dust.lifetimeMin = 0.4f;
    dust.lifetimeMax = 0.9f;
    dust.speedMin = 1.5f;
    dust.speedMax = 4.0f;
    dust.coneAngle = 70.0f;
    dust.sizeMin = 0.1f;
    dust.sizeMax = 0.3f;
    dust.gravity = 3.0f;
    dust.drag = 2.5f;
    fx.dust = &dust;
    return fx;
}

void TruckParticles::Update() {
    ty::ParticleSystem* puffs = exhaust.TryGet();
    const auto* truck = gameObject().GetComponent<ty::TruckController>();
    if (!puffs || !truck) return;
    // With the engine off the pedal gives no puffs; at half gas with it running the rate is 7 a
    // second.
    const float gas = truck->isEngineRunning() ? std::clamp(truck->lastInput().throttle, 0.0f, 1.0f) : 0.0f;
    puffs->emissionRate = kPuffsPerSecond * gas;
    // Play and Stop are called only when the emitter is in the wrong state, so a held pedal does
    // not restart it each frame.
    if (gas > 0.05f && !puffs->isEmitting()) puffs->Play();
    else if (gas <= 0.05f && puffs->isEmitting()) puffs->Stop();
}

void TruckParticles::OnDisable() {
    // Update no longer runs once this is disabled, so the puffs have to be stopped here.
    if (ty::ParticleSystem* puffs = exhaust.TryGet()) puffs->Stop(true);
}

void TruckParticles::Knock(glm::vec3 point, float impact) {
    ty::ParticleSystem* d = dust.TryGet();
    if (!d) return;
    d->transform().SetPosition(point);
    // An impact of 5 throws 30 particles; anything up to 2 gives 12, and anything from 10 up gives
    // 60.
    d->burstCount = static_cast<int>(std::clamp(impact * 6.0f, 12.0f, 60.0f));
    // Set afresh for each knock, so spark colours from an earlier hard one do not carry over to a
    // softer one.
    d->palette = {{0.58f, 0.54f, 0.47f, 0.7f}, {0.66f, 0.62f, 0.55f, 0.6f}};
    if (impact >= kSparkImpact)
        d->palette.insert(d->palette.end(), {{1.0f, 0.85f, 0.35f, 1.0f}, {1.0f, 0.6f, 0.15f, 1.0f}});
    // A new seed a knock, so two knocks do not throw the same pattern (still the same every run).
    d->seed = d->seed * 6364136223846793005ull + 1442695040888963407ull;
    // Comes last, so that the burst starts with the position, count, colours and seed set above.
    d->Play();
}

TY_REFLECT(TruckParticles) {
    r.Field("exhaust", &TruckParticles::exhaust);
    r.Field("dust", &TruckParticles::dust);
}
