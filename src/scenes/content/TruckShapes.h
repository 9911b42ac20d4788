#pragma once
// The truck builder's own: the measurements shared by the model and the physics, and the parts
// of the cabs and the load bodies (TruckCab.cpp, TruckBodies.cpp).
#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "scenes/content/TruckCatalog.h"
#include "scenes/content/TruckParts.h"

namespace content::shapes {

inline const glm::vec3 kGlass{0.1f, 0.14f, 0.19f};
inline const glm::vec3 kDark{0.08f, 0.08f, 0.09f};
inline const glm::vec3 kGrey{0.3f, 0.31f, 0.33f};
inline const glm::vec3 kChrome{0.75f, 0.76f, 0.78f};
inline const glm::vec3 kAmber{1.0f, 0.55f, 0.08f};

inline bool IsLongNose(const std::string& style) {
    return style == "longnose" || style == "tanker" || style == "flatbed" || style == "heavyhauler";
}

inline constexpr float kCabLength = 2.1f;

struct Frame {
    float L, W, H, r;
    float frameTop;   // top of the chassis rails
    float cabFront, cabBack, cabTop;
    float bodyFront;  // front of the load area (behind the cab)
    float bodyTop;
    float back() const { return -L * 0.5f; }
    float cabBottom() const { return r + 0.25f; }
};

inline Frame Measure(const TruckLook& look) {
    Frame f;
    f.L = look.length;
    f.W = look.width;
    f.H = look.height;
    f.r = look.wheelRadius;
    f.frameTop = f.r + 0.45f;
    f.cabFront = f.L * 0.5f;
    const float hood = IsLongNose(look.style) ? 1.5f : 0.0f;
    f.cabBack = f.cabFront - hood - kCabLength;
    f.cabTop = std::min(f.H, 3.2f);
    f.bodyFront = f.cabBack - 0.2f;
    f.bodyTop = f.H;
    return f;
}

struct Lamps {
    MergedMesh head, brake, reverse;
};

// Cab, nose, mirrors, exhaust stack, head lamps.
// Returns the top of the exhaust stack (of the right one where there are two).
glm::vec3 BuildCab(PartSet& parts, Lamps& lamps, const TruckLook& look, const Frame& f);
// The load body of the style, the chassis under it, the rear bumper and the rear lamps.
void BuildBody(PartSet& parts, Lamps& lamps, const TruckLook& look, const Frame& f);

}  // namespace content::shapes
