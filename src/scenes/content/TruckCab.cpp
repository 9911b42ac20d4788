// The cab of every truck: a flat-fronted cab over the engine, or a cab behind a long bonnet.
#include "platform/render/Meshes.h"
#include "scenes/content/TruckShapes.h"

namespace content::shapes {

namespace {

using glm::vec3;

// Door mirror on an arm from the windscreen pillar, on both sides.
void Mirrors(PartSet& p, const Frame& f, float y, float z) {
    for (float s : {-1.0f, 1.0f}) {
        p.Box(Finish::Chrome, {0.26f, 0.04f, 0.04f}, kChrome, {s * (f.W * 0.5f + 0.1f), y + 0.1f, z});
        p.Box(Finish::Chrome, {0.26f, 0.04f, 0.04f}, kChrome, {s * (f.W * 0.5f + 0.1f), y - 0.3f, z});
        p.Box(Finish::Matte, {0.06f, 0.5f, 0.2f}, kDark, {s * (f.W * 0.5f + 0.24f), y - 0.1f, z});
        p.Box(Finish::Glass, {0.02f, 0.42f, 0.16f}, kGlass * 2.0f, {s * (f.W * 0.5f + 0.24f), y - 0.1f, z - 0.1f});
    }
}

// Bumper, grille, head lamps and indicators at the nose (`noseZ`), from `bottom` up.
void Nose(PartSet& p, Lamps& lamps, const TruckLook& look, const Frame& f, float noseZ, float bottom,
          float grilleH, float grilleW) {
    p.Rounded(Finish::Matte, {f.W, 0.3f, 0.26f}, 0.06f, look.trimColor, {0.0f, bottom + 0.02f, noseZ});
    const float gy = bottom + 0.3f + grilleH * 0.5f;
    p.Box(Finish::Chrome, {grilleW, grilleH, 0.05f}, kChrome, {0.0f, gy, noseZ + 0.01f});
    for (int i = 0; i < 3; ++i)
        p.Box(Finish::Matte, {grilleW - 0.1f, 0.05f, 0.03f}, kDark,
              {0.0f, gy - grilleH * 0.3f + grilleH * 0.3f * static_cast<float>(i), noseZ + 0.04f});
    const ty::Mesh& lamp = *ty::Meshes::Box({0.34f, 0.2f, 0.05f});
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * (f.W * 0.5f - 0.3f);
        lamps.head.Add(lamp, vec3(1.0f), {x, bottom + 0.36f, noseZ + 0.02f});
        p.Box(Finish::Matte, {0.12f, 0.12f, 0.04f}, kAmber, {s * (f.W * 0.5f - 0.06f), bottom + 0.36f, noseZ + 0.02f});
    }
}

// Exhaust stack just behind the cab, from the frame to a little over the roof.
vec3 Stack(PartSet& p, const Frame& f, float x, float radius) {
    const float top = f.cabTop + 0.3f;
    p.Cylinder(Finish::Chrome, radius, top - f.frameTop, kChrome, {x, (top + f.frameTop) * 0.5f, f.cabBack - 0.1f}, {}, 8);
    return {x, top, f.cabBack - 0.1f};
}

// The driver seen through the tinted glass: head and shoulders, dimmed by the tint, laid on
// the windscreen and on the driver's door window (the cab is solid inside).
void Driver(PartSet& p, const Frame& f, float winY, float winH, float front, float sideZ) {
    const float x = -f.W * 0.22f;
    const glm::vec3 skin = glm::vec3(0.62f, 0.45f, 0.36f) * 0.45f, shirt = glm::vec3(0.22f, 0.3f, 0.45f) * 0.45f;
    const ty::Mesh& head = *ty::Meshes::Sphere(0.5f, 10);
    const float headY = winY + winH * 0.1f, shoulderY = winY - winH * 0.36f;
    p.Add(Finish::Matte, head, skin, {x, headY, front + 0.045f}, {}, {0.24f, 0.29f, 0.02f});
    p.Box(Finish::Matte, {0.56f, winH * 0.28f, 0.015f}, shirt, {x, shoulderY, front + 0.045f});
    const float side = -(f.W * 0.5f + 0.025f);
    p.Add(Finish::Matte, head, skin, {side, headY, sideZ}, {}, {0.02f, 0.29f, 0.26f});
    p.Box(Finish::Matte, {0.015f, winH * 0.28f, 0.4f}, shirt, {side, shoulderY, sideZ - 0.04f});
}

}  // namespace

vec3 BuildCab(PartSet& p, Lamps& lamps, const TruckLook& look, const Frame& f) {
    const bool longNose = IsLongNose(look.style);
    const float cabZ = f.cabBack + kCabLength * 0.5f;
    const float bottom = f.cabBottom();
    const float cabH = f.cabTop - bottom;
    const float front = f.cabBack + kCabLength;
    vec3 exhaust{0.0f};
    p.Rounded(Finish::Paint, {f.W, cabH, kCabLength}, 0.18f, look.cabColor, {0.0f, bottom + cabH * 0.5f, cabZ});

    // Windscreen, door windows and the quarter windows behind them, a sun visor over the screen.
    const float winH = cabH * 0.32f;
    const float winY = bottom + cabH * 0.7f;
    p.Box(Finish::Glass, {f.W - 0.3f, winH, 0.06f}, kGlass, {0.0f, winY, front + 0.01f});
    p.Box(Finish::Matte, {0.08f, winH, 0.07f}, kDark, {0.0f, winY, front + 0.02f});
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * (f.W * 0.5f + 0.005f);
        p.Box(Finish::Glass, {0.03f, winH * 0.9f, kCabLength * 0.42f}, kGlass, {x, winY, cabZ + kCabLength * 0.2f});
        p.Box(Finish::Glass, {0.03f, winH * 0.75f, kCabLength * 0.18f}, kGlass,
              {x, winY + winH * 0.05f, cabZ - kCabLength * 0.28f});
        // Door seam and handle, and the step under the door.
        p.Box(Finish::Matte, {0.03f, cabH * 0.62f, 0.03f}, look.cabColor * 0.55f,
              {s * (f.W * 0.5f + 0.01f), bottom + cabH * 0.33f, cabZ - kCabLength * 0.05f});
        p.Box(Finish::Chrome, {0.04f, 0.05f, 0.22f}, kChrome, {s * (f.W * 0.5f + 0.02f), bottom + cabH * 0.5f, cabZ});
        p.Box(Finish::Matte, {0.3f, 0.06f, 0.6f}, kDark, {s * (f.W * 0.5f - 0.15f), bottom - 0.12f, cabZ + 0.3f});
    }
    p.Box(Finish::Matte, {f.W - 0.1f, 0.08f, 0.3f}, look.trimColor, {0.0f, winY + winH * 0.5f + 0.08f, front + 0.1f});
    Driver(p, f, winY, winH, front, cabZ + kCabLength * 0.1f);
    // Marker lamps along the roof's front edge.
    for (int i = -2; i <= 2; ++i)
        p.Box(Finish::Matte, {0.12f, 0.07f, 0.08f}, kAmber, {0.28f * static_cast<float>(i), f.cabTop + 0.03f, front - 0.15f});
    Mirrors(p, f, winY, front - 0.12f);

    if (longNose) {
        // Bonnet with a chrome grille, wings over the front wheels.
        const float hoodLen = f.cabFront - front;
        const float hoodH = cabH * 0.55f;
        p.Rounded(Finish::Paint, {f.W * 0.82f, hoodH, hoodLen}, 0.22f, look.cabColor,
                  {0.0f, bottom + hoodH * 0.5f, front + hoodLen * 0.5f});
        for (float s : {-1.0f, 1.0f})
            p.Rounded(Finish::Paint, {0.4f, 0.2f, 1.3f}, 0.08f, look.trimColor,
                      {s * (f.W * 0.5f - 0.2f), f.r * 2.0f + 0.05f, f.cabFront - 1.05f});
        Nose(p, lamps, look, f, f.cabFront, bottom, hoodH * 0.62f, f.W * 0.5f);
        // Twin stacks behind the cab.
        for (float s : {-1.0f, 1.0f}) exhaust = Stack(p, f, s * (f.W * 0.5f - 0.14f), 0.09f);
    } else {
        // Roof deflector over the flat front.
        p.Add(Finish::Paint, *ty::Meshes::Ramp(f.W - 0.3f, 0.35f, 1.2f), look.trimColor,
              {0.0f, f.cabTop, cabZ - 0.3f}, {0.0f, 180.0f, 0.0f});
        Nose(p, lamps, look, f, front, bottom, cabH * 0.26f, f.W * 0.6f);
        exhaust = Stack(p, f, f.W * 0.5f - 0.12f, 0.08f);
    }
    // Fuel tank and air tank under the cab's back.
    p.Cylinder(Finish::Chrome, 0.28f, 1.0f, kChrome, {-(f.W * 0.5f - 0.3f), f.r + 0.2f, f.cabBack - 0.7f},
               {90.0f, 0.0f, 0.0f});
    p.Cylinder(Finish::Matte, 0.16f, 0.8f, kGrey, {f.W * 0.5f - 0.25f, f.r + 0.15f, f.cabBack - 0.7f},
               {90.0f, 0.0f, 0.0f}, 8);
    return exhaust;
}

}  // namespace content::shapes
