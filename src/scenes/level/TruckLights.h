#pragma once
// The lamps of one truck, following its controller: brake lamps while the brake is pressed,
// reversing lamps while the gear is in reverse, headlights (and their pool of light on the
// ground) on a night level, where the tail lamps also glow dimly. Each group is switched by a
// change of its renderer's material, only when its state changes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "content/LevelSetting.h"

namespace ty {
class MeshRenderer;
}

class TruckLights : public ty::Component {
public:
    static constexpr float kBrakeThreshold = 0.05f;  // pedal share that lights the brake lamps

    ty::Ref<ty::MeshRenderer> headlights;
    ty::Ref<ty::MeshRenderer> brakeLights;
    ty::Ref<ty::MeshRenderer> reverseLights;
    ty::Ref<ty::GameObject> lightPool;
    // The setting of each level index, as the level scene built its courses (the shipped levels,
    // or the designer's test courses); an index outside it counts as day.
    std::vector<content::LevelSetting> levelSettings;

    bool braking() const { return braking_; }
    bool reversing() const { return reversing_; }
    bool night() const { return night_; }

    void OnEnable() override;
    void Update() override;

private:
    friend class ty::ClassBuilder<TruckLights>;
    void Apply(bool force);
    bool braking_ = false, reversing_ = false, night_ = false;
    bool applied_ = false;
};
