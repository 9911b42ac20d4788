#include "scenes/content/TruckBuilder.h"

// Sections: parts helpers, cabs, bodies per style, physics, BuildTruck.
#include <algorithm>
#include <string>

#include "level_objects/WheelRotation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/TextureLibrary.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/TruckTuning.h"

namespace content {

namespace {

using glm::vec3;
using glm::vec4;

// --- parts helpers -------------------------------------------------------------------------

ty::GameObject& Part(ty::GameObject& parent, const std::string& name, ty::MeshPtr mesh,
                     vec3 color, vec3 pos, vec3 euler = vec3(0.0f)) {
    ty::GameObject& go = parent.CreateChild(name);
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalEulerAngles(euler);
    go.AddComponent<ty::MeshRenderer>(std::move(mesh), ty::Material(vec4(color, 1.0f)));
    return go;
}

ty::GameObject& Glow(ty::GameObject& parent, const std::string& name, vec3 size, vec3 color,
                     vec3 pos) {
    ty::GameObject& go = Part(parent, name, ty::Meshes::Box(size), color, pos);
    go.GetComponent<ty::MeshRenderer>()->material().emission = color * 0.8f;
    go.GetComponent<ty::MeshRenderer>()->castShadows = false;
    return go;
}

void Shiny(ty::GameObject& go, float specular = 0.5f) {
    auto& m = go.GetComponent<ty::MeshRenderer>()->material();
    m.specular = specular;
    m.shininess = 48.0f;
}

const vec3 kGlass{0.12f, 0.16f, 0.2f};
const vec3 kDark{0.08f, 0.08f, 0.09f};
const vec3 kChrome{0.75f, 0.76f, 0.78f};

bool IsLongNose(const std::string& style) {
    return style == "longnose" || style == "tanker" || style == "flatbed" ||
           style == "heavyhauler";
}

// Geometry shared by the model and the physics.
struct Frame {
    float L, W, H, r;
    float frameTop;   // top of the chassis rails
    float cabFront, cabBack, cabTop;
    float bodyFront;  // front of the load area (behind the cab)
    float bodyTop;
};

Frame Measure(const TruckLook& look) {
    Frame f;
    f.L = look.length;
    f.W = look.width;
    f.H = look.height;
    f.r = look.wheelRadius;
    f.frameTop = f.r + 0.45f;
    f.cabFront = f.L * 0.5f;
    const float hood = IsLongNose(look.style) ? 1.5f : 0.0f;
    f.cabBack = f.cabFront - hood - 2.1f;
    f.cabTop = std::min(f.H, 3.2f);
    f.bodyFront = f.cabBack - 0.2f;
    f.bodyTop = f.H;
    return f;
}

// --- cabs ------------------------------------------------------------------------------------

void BuildCab(ty::GameObject& root, const TruckLook& look, const Frame& f) {
    const vec3 cab = look.cabColor;
    const bool longNose = IsLongNose(look.style);
    const float cabLen = 2.1f;
    const float cabZ = f.cabBack + cabLen * 0.5f;
    const float cabBottom = f.r + 0.25f;
    const float cabH = f.cabTop - cabBottom;
    auto& shell = Part(root, "Cab", ty::Meshes::RoundedBox({f.W, cabH, cabLen}, 0.18f), cab,
                       {0.0f, cabBottom + cabH * 0.5f, cabZ});
    Shiny(shell);
    // Windscreen and side windows on the upper part of the cab.
    const float winY = cabBottom + cabH * 0.68f;
    const float winH = cabH * 0.34f;
    Part(root, "Windscreen", ty::Meshes::Box({f.W - 0.3f, winH, 0.06f}), kGlass,
         {0.0f, winY, f.cabBack + cabLen + 0.01f});
    Part(root, "SideWindows", ty::Meshes::Box({f.W + 0.02f, winH * 0.9f, cabLen * 0.45f}), kGlass,
         {0.0f, winY, cabZ + cabLen * 0.18f});
    // Roof spoiler in the trim colour.
    Part(root, "Spoiler", ty::Meshes::RoundedBox({f.W - 0.2f, 0.3f, 1.0f}, 0.1f), look.trimColor,
         {0.0f, f.cabTop + 0.12f, cabZ - 0.3f});
    float noseZ = f.cabBack + cabLen;
    if (longNose) {
        const float hoodLen = f.cabFront - noseZ;
        const float hoodH = cabH * 0.55f;
        auto& hood = Part(root, "Hood",
                          ty::Meshes::RoundedBox({f.W * 0.82f, hoodH, hoodLen}, 0.22f), cab,
                          {0.0f, cabBottom + hoodH * 0.5f, noseZ + hoodLen * 0.5f});
        Shiny(hood);
        // Fenders over the front wheels.
        for (float side : {-1.0f, 1.0f})
            Part(root, side < 0 ? "FenderLeft" : "FenderRight",
                 ty::Meshes::RoundedBox({0.42f, 0.18f, 1.3f}, 0.08f), look.trimColor,
                 {side * (f.W * 0.5f - 0.2f), f.r * 2.0f + 0.05f, f.cabFront - 1.05f});
        noseZ = f.cabFront;
        Part(root, "Exhaust", ty::Meshes::Cylinder(0.09f, 1.4f), kChrome,
             {f.W * 0.5f - 0.12f, f.cabTop - 0.3f, f.cabBack - 0.1f});
    }
    // Grille, bumper and lights on the nose.
    const float grilleH = longNose ? cabH * 0.4f : cabH * 0.3f;
    Part(root, "Grille", ty::Meshes::Box({f.W * 0.55f, grilleH, 0.05f}), kChrome,
         {0.0f, cabBottom + grilleH * 0.5f + 0.15f, noseZ + 0.01f});
    Part(root, "Bumper", ty::Meshes::RoundedBox({f.W, 0.28f, 0.25f}, 0.06f), look.trimColor,
         {0.0f, cabBottom + 0.02f, noseZ});
    for (float side : {-1.0f, 1.0f})
        Glow(root, side < 0 ? "HeadlightLeft" : "HeadlightRight", {0.36f, 0.2f, 0.05f},
             {1.0f, 0.95f, 0.75f}, {side * (f.W * 0.5f - 0.3f), cabBottom + 0.35f, noseZ + 0.02f});
}

// --- bodies ----------------------------------------------------------------------------------

void BuildBody(ty::GameObject& root, const TruckLook& look, const Frame& f) {
    const vec3 body = look.bodyColor;
    const float back = -f.L * 0.5f;
    const float len = f.bodyFront - back;
    const float midZ = back + len * 0.5f;
    const float floorY = f.frameTop;
    const std::string& s = look.style;
    if (s == "boxvan" || s == "longnose") {
        const float h = f.bodyTop - floorY;
        auto& box = Part(root, "Box", ty::Meshes::RoundedBox({f.W, h, len}, 0.05f), body,
                         {0.0f, floorY + h * 0.5f, midZ});
        box.GetComponent<ty::MeshRenderer>()->material().specular = 0.25f;
        // Ribs of a shipping container, or a stripe on the van.
        if (s == "longnose") {
            for (int i = 0; i <= 6; ++i)
                Part(root, "Rib", ty::Meshes::Box({f.W + 0.04f, h - 0.1f, 0.08f}),
                     body * 0.75f, {0.0f, floorY + h * 0.5f, back + 0.1f + (len - 0.2f) * i / 6.0f});
        } else {
            Part(root, "Stripe", ty::Meshes::Box({f.W + 0.02f, 0.3f, len * 0.9f}), look.trimColor,
                 {0.0f, floorY + h * 0.35f, midZ});
        }
    } else if (s == "tipper") {
        const float h = 1.2f;
        Part(root, "BedFloor", ty::Meshes::Box({f.W, 0.15f, len}), body, {0.0f, floorY + 0.08f, midZ});
        for (float side : {-1.0f, 1.0f})
            Part(root, "BedSide", ty::Meshes::Box({0.1f, h, len}), body,
                 {side * (f.W * 0.5f - 0.05f), floorY + h * 0.5f, midZ});
        Part(root, "BedFront", ty::Meshes::Box({f.W, h + 0.3f, 0.12f}), body,
             {0.0f, floorY + (h + 0.3f) * 0.5f, f.bodyFront - 0.06f});
        Part(root, "Tailgate", ty::Meshes::Box({f.W, h, 0.1f}), look.trimColor,
             {0.0f, floorY + h * 0.5f, back + 0.05f});
        Part(root, "Gravel", ty::Meshes::RoundedBox({f.W - 0.3f, h * 0.7f, len - 0.4f}, 0.3f),
             {0.45f, 0.38f, 0.3f}, {0.0f, floorY + h * 0.45f, midZ});
        Part(root, "Ram", ty::Meshes::Cylinder(0.12f, 1.2f), kChrome,
             {0.0f, floorY - 0.1f, f.bodyFront - 0.5f}, {30.0f, 0.0f, 0.0f});
    } else if (s == "tanker") {
        const float radius = std::min(f.W * 0.5f, (f.bodyTop - floorY) * 0.5f);
        auto& tank = Part(root, "Tank", ty::Meshes::Cylinder(radius, len - 0.2f, 28), body,
                          {0.0f, floorY + radius, midZ}, {90.0f, 0.0f, 0.0f});
        Shiny(tank, 0.8f);
        for (float z : {back + 0.2f, f.bodyFront - 0.2f})
            Part(root, "TankEnd", ty::Meshes::Sphere(radius * 0.98f, 20), body * 0.95f,
                 {0.0f, floorY + radius, z}, {0.0f, 0.0f, 0.0f})
                .transform()
                .SetLocalScale({1.0f, 1.0f, 0.25f});
        for (int i = 0; i < 3; ++i)
            Part(root, "Band", ty::Meshes::Cylinder(radius + 0.03f, 0.12f, 28), look.trimColor,
                 {0.0f, floorY + radius, back + len * (0.25f + 0.25f * i)}, {90.0f, 0.0f, 0.0f});
        Part(root, "Walkway", ty::Meshes::Box({0.5f, 0.06f, len - 0.6f}), kChrome,
             {0.0f, floorY + radius * 2.0f + 0.03f, midZ});
    } else if (s == "flatbed" || s == "cabover") {
        Part(root, "Deck", ty::Meshes::Box({f.W, 0.18f, len}), look.trimColor,
             {0.0f, floorY + 0.09f, midZ});
        if (s == "flatbed") {
            // Timber crates strapped on the deck.
            const vec3 wood{0.62f, 0.45f, 0.25f};
            const int crates = std::max(2, static_cast<int>(len / 1.6f));
            for (int i = 0; i < crates; ++i) {
                const float cl = len / crates - 0.15f;
                const float ch = 0.9f + 0.25f * (i % 2);
                Part(root, "Crate", ty::Meshes::Box({f.W - 0.2f, ch, cl}), wood * (0.9f + 0.1f * (i % 2)),
                     {0.0f, floorY + 0.18f + ch * 0.5f, back + (i + 0.5f) * len / crates});
                Part(root, "Strap", ty::Meshes::Box({f.W + 0.02f, ch + 0.04f, 0.06f}), {0.85f, 0.2f, 0.1f},
                     {0.0f, floorY + 0.18f + ch * 0.5f, back + (i + 0.5f) * len / crates});
            }
        } else {
            // Drop sides with a tarpaulin over the load.
            const float h = 0.7f;
            for (float side : {-1.0f, 1.0f})
                Part(root, "DropSide", ty::Meshes::Box({0.08f, h, len}), body,
                     {side * (f.W * 0.5f - 0.04f), floorY + 0.18f + h * 0.5f, midZ});
            Part(root, "Tarp", ty::Meshes::RoundedBox({f.W - 0.1f, 1.3f, len - 0.1f}, 0.35f),
                 body * 0.7f + vec3(0.1f), {0.0f, floorY + 0.18f + 0.9f, midZ});
        }
    } else if (s == "carcarrier") {
        const float upper = floorY + 1.45f;
        Part(root, "LowerDeck", ty::Meshes::Box({f.W, 0.12f, len}), look.trimColor,
             {0.0f, floorY + 0.06f, midZ});
        Part(root, "UpperDeck", ty::Meshes::Box({f.W, 0.12f, len}), look.trimColor,
             {0.0f, upper, midZ});
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i <= 3; ++i)
                Part(root, "Post", ty::Meshes::Box({0.1f, upper - floorY, 0.1f}), body,
                     {side * (f.W * 0.5f - 0.05f), (floorY + upper) * 0.5f, back + 0.1f + (len - 0.2f) * i / 3.0f});
        const vec3 cars[] = {{0.8f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.8f}, {0.9f, 0.9f, 0.9f},
                             {0.1f, 0.6f, 0.3f}};
        int n = 0;
        for (float deck : {floorY + 0.12f, upper + 0.06f}) {
            for (int i = 0; i < 2; ++i, ++n) {
                const float cz = back + len * (0.27f + 0.46f * i);
                const vec3 c = cars[n % 4];
                Part(root, "Car", ty::Meshes::RoundedBox({1.6f, 0.5f, len * 0.42f}, 0.15f), c,
                     {0.0f, deck + 0.35f, cz});
                Part(root, "CarTop", ty::Meshes::RoundedBox({1.4f, 0.45f, len * 0.22f}, 0.15f),
                     c * 0.8f, {0.0f, deck + 0.8f, cz - 0.1f});
            }
        }
    } else if (s == "heavyhauler") {
        Part(root, "LowDeck", ty::Meshes::Box({f.W, 0.2f, len}), look.trimColor,
             {0.0f, floorY + 0.1f, midZ});
        // An excavator body as the load.
        const vec3 yellow = look.bodyColor;
        Part(root, "MachineBody", ty::Meshes::RoundedBox({f.W - 0.3f, 1.1f, len * 0.45f}, 0.15f),
             yellow, {0.0f, floorY + 0.85f, midZ + len * 0.1f});
        Part(root, "MachineCab", ty::Meshes::RoundedBox({1.0f, 1.0f, 1.1f}, 0.1f), yellow * 0.9f,
             {-f.W * 0.2f, floorY + 1.9f, midZ + len * 0.15f});
        Part(root, "MachineArm", ty::Meshes::Box({0.3f, 0.3f, len * 0.55f}), yellow * 0.8f,
             {f.W * 0.15f, floorY + 1.6f, midZ - len * 0.15f}, {-12.0f, 0.0f, 0.0f});
        Part(root, "Tracks", ty::Meshes::RoundedBox({f.W - 0.1f, 0.45f, len * 0.7f}, 0.2f), kDark,
             {0.0f, floorY + 0.42f, midZ});
    }
    // Tail lights and a rear bumper for every body.
    for (float side : {-1.0f, 1.0f})
        Glow(root, side < 0 ? "TailLightLeft" : "TailLightRight", {0.3f, 0.18f, 0.05f},
             {0.9f, 0.08f, 0.05f}, {side * (f.W * 0.5f - 0.25f), f.r + 0.45f, back - 0.03f});
    Part(root, "RearBumper", ty::Meshes::Box({f.W * 0.9f, 0.15f, 0.12f}), kDark,
         {0.0f, f.r + 0.2f, back + 0.05f});
}

// --- physics ---------------------------------------------------------------------------------

ty::TruckTuning TuningFor(const TruckEntry& e) {
    ty::TruckTuning t =
        ty::TruckTuning::FromStats(e.mass, e.speed, e.acceleration, e.stability, e.controle);
    const TruckLook& look = e.look;
    const Frame f = Measure(look);
    t.axles = look.axles;
    t.wheelRadius = look.wheelRadius;
    t.wheelWidth = 0.38f;
    t.wheelbase = look.wheelbase;
    t.rearAxleSpacing = look.axles >= 3 ? 1.3f : 0.0f;
    t.track = look.width - t.wheelWidth - 0.06f;
    const float frontAxle = f.cabFront - (IsLongNose(look.style) ? 1.25f : 1.1f);
    t.axleOffsetZ = frontAxle - look.wheelbase * 0.5f;
    // The object's origin rests on the ground: wheel centres sit one radius above it.
    t.connectionHeight = look.wheelRadius + t.suspensionRestLength;
    return t;
}

constexpr float kBumperReach = 0.13f;  // half the bumper's depth, and its lights

void AddColliders(ty::GameObject& root, const TruckLook& look, const Frame& f) {
    auto box = [&](const std::string& name, vec3 size, vec3 centre) {
        ty::GameObject& go = root.CreateChild(name);
        go.SetTag("Player");
        go.transform().SetLocalPosition(centre);
        go.AddComponent<ty::BoxCollider>().SetSize(size);
    };
    const float bottom = f.r * 0.9f;
    // The bumper stands kBumperReach in front of the nose: the chassis box covers it, or the
    // drawn bumper sinks that far into whatever the truck drives against.
    box("ChassisCollider", {f.W + 0.04f, f.frameTop + 0.2f - bottom, f.L + kBumperReach},
        {0.0f, (bottom + f.frameTop + 0.2f) * 0.5f, kBumperReach * 0.5f});
    box("CabCollider", {f.W, f.cabTop - f.frameTop, f.cabFront - f.cabBack},
        {0.0f, (f.cabTop + f.frameTop) * 0.5f, (f.cabFront + f.cabBack) * 0.5f});
    const float back = -f.L * 0.5f;
    const float bodyTop = look.style == "heavyhauler" ? f.frameTop + 2.3f
                          : look.style == "tipper"    ? f.frameTop + 1.5f
                                                      : f.bodyTop;
    box("BodyCollider", {f.W, bodyTop - f.frameTop, f.bodyFront - back},
        {0.0f, (bodyTop + f.frameTop) * 0.5f, (f.bodyFront + back) * 0.5f});
}

}  // namespace

BuiltTruck BuildTruck(ty::Scene& scene, const TruckEntry& entry, bool drivable) {
    BuiltTruck built;
    ty::GameObject& root = scene.CreateObject(entry.truckName);
    // Built inactive so that no component wakes before its fields are set.
    root.SetActive(false);
    built.root = &root;
    const TruckLook& look = entry.look;
    const Frame f = Measure(look);
    const ty::TruckTuning tuning = TuningFor(entry);

    // Chassis rails, fuel tanks and mud guards, common to every truck.
    Part(root, "Rails", ty::Meshes::Box({f.W * 0.6f, 0.3f, f.L - 0.3f}), kDark,
         {0.0f, f.frameTop - 0.15f, 0.0f});
    Part(root, "FuelTank", ty::Meshes::Cylinder(0.3f, 1.0f), kChrome,
         {-(f.W * 0.5f - 0.3f), f.r + 0.2f, f.cabBack - 0.7f}, {90.0f, 0.0f, 0.0f});
    BuildCab(root, look, f);
    BuildBody(root, look, f);

    for (int i = 0; i < tuning.WheelCount(); ++i) {
        glm::vec3 p = tuning.WheelConnection(i);
        p.y = look.wheelRadius;
        const bool left = (i % 2) == 0;
        const std::string name = std::string("Wheel") + (i < 2 ? "Front" : "Rear") +
                                 std::to_string(i / 2) + (left ? "Left" : "Right");
        ty::GameObject& wheel = root.CreateChild(name);
        wheel.transform().SetLocalPosition(p);
        wheel.AddComponent<ty::MeshRenderer>(ty::Meshes::Wheel(look.wheelRadius, tuning.wheelWidth),
                                             ty::Material(vec4(1.0f)));
        if (!drivable) wheel.AddComponent<WheelRotation>().rotationSpeed = 360.0f;
        built.wheels.push_back(&wheel);
    }

    if (!drivable) {
        root.SetActive(true);
        return built;
    }

    root.SetTag("Player");
    auto& body = root.AddComponent<ty::Rigidbody>();
    body.SetMass(entry.mass);
    body.SetNeverSleep(true);
    body.SetContinuous(true);
    body.SetDrag(0.02f, 0.3f);
    AddColliders(root, look, f);
    auto& controller = root.AddComponent<ty::TruckController>();
    controller.SetTuning(tuning);
    for (ty::GameObject* w : built.wheels) controller.wheelObjects.push_back(w);

    // Rear-view camera above the tail, looking back and down; the HUD turns it on in reverse.
    ty::GameObject& camObj = root.CreateChild("ReverseCamera");
    camObj.transform().SetLocalPosition({0.0f, f.H + 0.6f, -f.L * 0.5f + 0.4f});
    camObj.transform().SetLocalEulerAngles({28.0f, 180.0f, 0.0f});
    auto& cam = camObj.AddComponent<ty::Camera>();
    cam.fieldOfView = 70.0f;
    cam.depth = 5.0f;
    cam.rect = kRearView;
    cam.SetEnabled(false);
    built.reverseCamera = &cam;
    root.SetActive(true);
    return built;
}

}  // namespace content
