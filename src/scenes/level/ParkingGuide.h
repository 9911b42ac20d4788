#pragma once
// The parking gauge: while the truck is near the finish bay, a small HUD card shows how much of
// the truck's footprint stands inside the bay's paint and how far the truck is turned from the
// bay's axis; the card turns green when the truck stands where the pad counts it (the same rule
// as the pad's trigger, see FinishBay). It sits clear of the controls and goes with the
// first-time hints (setting "ty.hints").
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty {
class Image;
class Text;
}

class ParkingGuide : public ty::Component {
public:
    // A rectangle on the ground: middle (x, z), heading (degrees, the engine's yaw), size
    // (width across, length along the heading).
    struct Rect {
        glm::vec2 centre{0.0f};
        float yaw = 0.0f;
        glm::vec2 size{0.0f};
    };
    struct Reading {
        float inside = 0.0f;    // share of the truck's footprint inside the bay, 0..1
        float turned = 0.0f;    // degrees between the truck and the bay's axis, 0..90 (either way in)
        bool counts = false;    // the pad would count the truck standing like this
    };
    static Reading Measure(const Rect& bay, const Rect& truck);
    static std::string InsideText(const Reading& r);
    static std::string TurnedText(const Reading& r);

    static constexpr float kNear = 10.0f;  // metres beyond the bay's end at which the gauge shows

    ty::Ref<ty::GameObject> panel;
    ty::Ref<ty::Image> back;  // tinted by the reading
    ty::Ref<ty::Image> fill;  // its width is the share inside
    ty::Ref<ty::Text> inside;
    ty::Ref<ty::Text> turned;
    float fillWidth = 180.0f;

    void LateUpdate() override;
};
