#pragma once
// The truck's particles: grey puffs from the exhaust stack while the gas is pressed (more the
// harder), and a burst of dust at the point of a hard knock, with sparks on the hardest
// (HitResponse tells it). Both emitters are children of the truck; their particles stay where
// they were thrown while the truck drives on.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"

namespace ty {
class ParticleSystem;
}

class TruckParticles : public ty::Component {
public:
    static constexpr float kPuffsPerSecond = 14.0f;  // at full gas
    static constexpr float kSparkImpact = 6.0f;      // m/s into something solid that sparks

    ty::Ref<ty::ParticleSystem> exhaust;
    ty::Ref<ty::ParticleSystem> dust;

    // Makes the two emitters on `truck` (its root), the puffs at `exhaustTop` in its space.
    static TruckParticles& AddTo(ty::GameObject& truck, glm::vec3 exhaustTop);
    void Update() override;
    void OnDisable() override;
    // A knock of `impact` m/s at `point` (world space).
    void Knock(glm::vec3 point, float impact);

private:
    friend class ty::ClassBuilder<TruckParticles>;
};
