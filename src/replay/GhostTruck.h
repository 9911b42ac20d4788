#pragma once
// The best attempt of the level driven again as a see-through truck: at every fixed step it takes
// the pose recorded for that step; it has no collider and no sound, and stays at the last pose
// once the attempt's poses run out.
#include <vector>

#include "platform/core/Component.h"
#include "replay/Attempt.h"

namespace replay {

class GhostTruck : public ty::Component {
public:
    std::vector<StepRecord> steps;

    void FixedUpdate() override;
    size_t step() const { return step_; }

private:
    size_t step_ = 0;
};

}  // namespace replay
