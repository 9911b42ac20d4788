#include "scenes/content/TruckBuilder.h"

// Sections: physics, BuildTruck. The cab and the bodies are in TruckCab.cpp and TruckBodies.cpp.
#include <algorithm>
#include <string>

#include "level_objects/FinishBay.h"
#include "level_objects/WheelRotation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/TruckTuning.h"
#include "scenes/content/TruckParts.h"
#include "scenes/content/TruckShapes.h"

namespace content {

namespace {

using glm::vec3;
using glm::vec4;
using shapes::Frame;
using shapes::IsLongNose;
using shapes::Measure;

// Wheels are drawn every frame, one renderer each (they turn): few segments.
constexpr int kWheelSegments = 14;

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

    // The static parts merged per finish, the lamp groups, the light pool for night.
    PartSet parts;
    shapes::Lamps lamps;
    built.exhaust = shapes::BuildCab(parts, lamps, look, f);
    shapes::BuildBody(parts, lamps, look, f);

    float lastAxleZ = f.L;
    for (int i = 0; i < tuning.WheelCount(); ++i) {
        glm::vec3 p = tuning.WheelConnection(i);
        p.y = look.wheelRadius;
        lastAxleZ = std::min(lastAxleZ, p.z);
        const bool left = (i % 2) == 0;
        const std::string name = std::string("Wheel") + (i < 2 ? "Front" : "Rear") +
                                 std::to_string(i / 2) + (left ? "Left" : "Right");
        ty::GameObject& wheel = root.CreateChild(name);
        wheel.transform().SetLocalPosition(p);
        wheel.AddComponent<ty::MeshRenderer>(
            ty::Meshes::Wheel(look.wheelRadius, tuning.wheelWidth, kWheelSegments), ty::Material(vec4(1.0f)));
        if (!drivable) wheel.AddComponent<WheelRotation>().rotationSpeed = 360.0f;
        built.wheels.push_back(&wheel);
    }
    // Mud flaps behind the last axle.
    for (float side : {-1.0f, 1.0f})
        parts.Box(Finish::Matte, {0.42f, 0.55f, 0.03f}, shapes::kDark,
                  {side * (tuning.track * 0.5f), look.wheelRadius * 0.9f, lastAxleZ - look.wheelRadius - 0.12f});
    parts.Build(root);
    built.headlights = &BuildLamps(root, "Headlights", lamps.head, kHeadLamp);
    built.brakeLights = &BuildLamps(root, "BrakeLights", lamps.brake, kBrakeLamp);
    built.reverseLights = &BuildLamps(root, "ReverseLights", lamps.reverse, kReverseLamp);
    built.lightPool = &BuildLightPool(root, f.cabFront, f.W, 9.0f);
    BuildContactShadow(root, f.W, f.L);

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
    const TruckFootprint footprint = FinishBay::FootprintOf(root);
    ty::GameObject& probe = root.CreateChild("FinishProbe");
    probe.SetTag("Player");
    probe.transform().SetLocalPosition({footprint.centre.x, FinishBay::kProbeHeight, footprint.centre.y});
    probe.AddComponent<ty::BoxCollider>().SetSize(glm::vec3(FinishBay::kProbeSize));
    probe.GetComponent<ty::BoxCollider>()->SetTrigger(true);
    built.finishProbe = &probe;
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
