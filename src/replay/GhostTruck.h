#pragma once
// The best attempt of the level driven again as a see-through truck: at every fixed step it takes
// the pose recorded for that step; it has no collider and no sound, and stays at the last pose
// once the attempt's poses run out. Near a camera that fills the screen it fades out, so driving
// through it (or it through the camera) never covers the view.
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "replay/Attempt.h"

namespace ty { class MeshRenderer; }

namespace replay {

class GhostTruck : public ty::Component {
public:
    std::vector<StepRecord> steps;

    // Metres from the camera to the ghost's centre: see-through as built beyond far, gone inside
    // near, in between a linear fade.
    static constexpr float kFadeNear = 4.0f;
    static constexpr float kFadeFar = 10.0f;
    // The share of the built opacity shown at that distance.
    static float FadeFor(float distance);

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    size_t step() const { return step_; }

private:
    size_t step_ = 0;
    std::vector<std::pair<ty::Ref<ty::MeshRenderer>, float>> renderers_;  // with the built alpha
};

}  // namespace replay
