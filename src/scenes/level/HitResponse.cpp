#include "scenes/level/HitResponse.h"

#include <algorithm>

#include "cameras/FollowPlayer.h"
#include "level_objects/CollisionDetector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Haptics.h"
#include "progress/PrefKeys.h"
#include "scenes/level/SideImpact.h"
#include "scenes/level/TruckParticles.h"
#include "scenes/level/TruckSounds.h"

namespace {

bool IsFailZone(const ty::Collision& contact) {
    auto zone = [](const ty::GameObject& go) {
        const auto* d = go.GetComponent<CollisionDetector>();
        return d && d->collision == CollisionDetector::CollisionType::LevelFail;
    };
    return zone(contact.gameObject) || (contact.rigidbody && zone(contact.rigidbody->gameObject()));
}

}  // namespace

float HitResponse::ReboundFor(float impact) { return std::min(kMaxRebound, kRebound * impact); }

// 42 km/h into a wall shakes the view by about 0.35 m; a bump at walking pace barely.
float HitResponse::ShakeFor(float impact) { return std::clamp(impact * 0.03f, 0.04f, 0.4f); }

void HitResponse::OnEnable() {
    velocity_ = glm::vec3(0.0f);
    sinceHit_ = kSettleSeconds;
    lastImpact_ = 0.0f;
}

// Runs before the step whose contacts are reported next: by then the knock's speed is gone.
void HitResponse::FixedUpdate() {
    if (const auto* body = gameObject().GetComponent<ty::Rigidbody>()) velocity_ = body->velocity();
}

void HitResponse::Update() { sinceHit_ += ty::Time::deltaTime(); }

void HitResponse::OnCollisionEnter(const ty::Collision& contact) {
    const float impact = scenes::level::SideImpact(contact, velocity_);
    if (impact < kMinImpact || sinceHit_ < kGapSeconds) return;
    if (sinceHit_ < kSettleSeconds && impact < lastImpact_ * 0.6f) return;  // the bounce coming back
    const ty::Rigidbody* other = contact.rigidbody;
    const auto* self = gameObject().GetComponent<ty::Rigidbody>();
    if (other && !other->isKinematic() && self && other->mass() < self->mass() * 0.5f) return;  // pushed aside
    sinceHit_ = 0.0f;
    lastImpact_ = impact;
    if (!IsFailZone(contact))
        if (auto* sounds = gameObject().GetComponent<TruckSounds>()) sounds->Thud(impact);
    // Off the obstacle, along the contact normal (which points at the truck); the body has
    // already lost its speed into the obstacle in the step that resolved the contact.
    if (auto* body = gameObject().GetComponent<ty::Rigidbody>()) {
        glm::vec3 v = body->velocity();
        const float into = glm::dot(v, contact.normal);
        if (into < 0.0f) v -= contact.normal * into;
        body->SetVelocity(v + contact.normal * ReboundFor(impact));
    }
    if (FollowPlayer* rig = FollowPlayer::instance.TryGet()) rig->Shake(ShakeFor(impact));
    if (auto* fx = gameObject().GetComponent<TruckParticles>()) fx->Knock(contact.point, impact);
    if (keys::Read(keys::kVibration) == 1) ty::Haptics::PlayImpactPulse(std::clamp(impact / 12.0f, 0.2f, 1.0f));
}

TY_REFLECT(HitResponse) { (void)r; }
