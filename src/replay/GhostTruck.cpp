/*
 * Moves the ghost one recorded pose per fixed step.
 */
#include "replay/GhostTruck.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

namespace replay {

void GhostTruck::FixedUpdate() {
    if (steps.empty()) return;
    // With 3 steps the indices run 0, 1, 2 and then stay at 2.
    const StepRecord& s = steps[std::min(step_, steps.size() - 1)];
    transform().SetPosition(s.position);
    transform().SetRotation(s.rotation);
    if (step_ < steps.size()) ++step_;
}

}  // namespace replay

using replay::GhostTruck;
TY_REFLECT(GhostTruck) { (void)r; }
