#pragma once
// The finish pad's trigger, fitted to the truck that drives: the truck carries a small probe
// trigger at the middle of its footprint, and the pad's trigger is the marked bay shrunk by the
// truck's footprint and the probe, so the probe overlaps it exactly when the whole footprint
// (lined up with the bay) stands inside the bay's paint. Sized when the course is first shown,
// for the truck chosen then.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace ty { class GameObject; }

// A truck's shape on the ground: the union of its solid box colliders, in its own space.
struct TruckFootprint {
    glm::vec2 centre{0.0f};  // x across, z along
    glm::vec2 size{0.0f};    // width, length
};

class FinishBay : public ty::Component {
public:
    static constexpr float kProbeSize = 0.2f;       // the probe's edge, m
    static constexpr float kProbeHeight = 1.0f;     // above the truck's ground point
    static constexpr float kTriggerHeight = 4.0f;   // tall enough for the probe on any truck
    static constexpr float kLeastTrigger = 0.02f;   // a truck too big for the bay still gets a sliver

    glm::vec2 baySize{4.0f, 10.0f};  // the painted bay: width, length (the pad's own axes)

    static TruckFootprint FootprintOf(const ty::GameObject& truck);
    // The pad trigger's width and length for a truck of that footprint.
    static glm::vec2 TriggerSize(glm::vec2 bay, glm::vec2 truck);
    // Sizes the BoxCollider on this object for the footprint.
    void FitTo(const TruckFootprint& truck);
    void Awake() override;  // fits itself to the level's truck
};
