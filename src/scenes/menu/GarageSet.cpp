/*
 * Builds the menu's 3D scene in one pass: shared render settings, a sun, the hall, the places, the
 * trucks and two cameras. BuildGarageSet creates the objects in the given scene and returns a
 * GarageSet of plain pointers to the ones used later. Places are made before trucks, because each
 * truck copies its position and rotation from a place. Solid and Lamp make the hall's pieces, and
 * LookEuler turns an eye point and a target point into camera angles.
 */
#include "scenes/menu/GarageSet.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureLibrary.h"
#include "content/TruckBuilder.h"
#include "content/TruckCatalog.h"

namespace scenes::menu {

namespace {

// Every place faces the same way, so a truck looks right wherever the carousel puts it.
constexpr float kPlaceYaw = 28.0f;
constexpr float kBackRowZ = -17.0f;
constexpr float kBackRowSpacing = 8.5f;

// A null parent puts the object at the scene's root; otherwise it becomes a child and the position
// is relative to that parent. The returned reference lets a caller adjust the renderer afterwards,
// as the floor does to stop casting shadows.
ty::GameObject& Solid(ty::Scene& scene, ty::GameObject* parent, const std::string& name,
                      ty::MeshPtr mesh, glm::vec4 colour, glm::vec3 position,
                      ty::TexturePtr texture = nullptr) {
    ty::GameObject& go = parent ? parent->CreateChild(name) : scene.CreateObject(name);
    go.transform().SetLocalPosition(position);
    ty::Material m(colour, std::move(texture));
    go.AddComponent<ty::MeshRenderer>(std::move(mesh), m);
    return go;
}

// The glow is only in the material: unlit and emissive make the box look bright, but no Light
// component is added, so it does not light the wall behind it.
ty::GameObject& Lamp(ty::Scene& scene, ty::GameObject& parent, const std::string& name, glm::vec3 p,
                     glm::vec3 size) {
    ty::GameObject& go = Solid(scene, &parent, name, ty::Meshes::Box(size), glm::vec4(1.0f), p);
    auto& m = go.GetComponent<ty::MeshRenderer>()->material();
    m.unlit = true;
    m.emission = glm::vec3(1.0f, 0.95f, 0.8f);
    go.GetComponent<ty::MeshRenderer>()->castShadows = false;
    return go;
}

}  // namespace

// Yaw is measured from +z towards +x, and pitch is negated so that looking down gives a positive
// angle. From (0, 15, 30) to (0, -1.5, -9) the direction is (0, -16.5, -39), which gives pitch
// about 22.9 and yaw 180. The two points must differ, since a zero vector has no direction.
glm::vec3 LookEuler(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = glm::normalize(to - from);
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    // Rounding can leave a normalised component slightly outside -1 to 1, where asin returns NaN;
    // the clamp prevents that for a view straight up or down.
    const float pitch = -glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)));
    return {pitch, yaw, 0.0f};
}

GarageSet BuildGarageSet(ty::Scene& scene) {
    GarageSet set;

    // These settings are static, not part of the returned set, so they stay in force until other
    // code assigns them again.
    ty::RenderSettings::ambientColor = glm::vec3(0.36f, 0.38f, 0.45f);
    ty::RenderSettings::skyTopColor = glm::vec3(0.10f, 0.13f, 0.22f);
    ty::RenderSettings::skyHorizonColor = glm::vec3(0.20f, 0.24f, 0.34f);
    ty::RenderSettings::skyGroundColor = glm::vec3(0.08f, 0.09f, 0.12f);
    ty::RenderSettings::fog = true;
    ty::RenderSettings::fogColor = glm::vec3(0.12f, 0.14f, 0.21f);
    // From the main camera the turntable is about 33.5 units away, nearer than the fog's start,
    // while the middle of the back row is about 49 away and begins to fade.
    ty::RenderSettings::fogStart = 45.0f;
    ty::RenderSettings::fogEnd = 110.0f;

    ty::GameObject& sun = scene.CreateObject("Light");
    sun.transform().SetEulerAngles(glm::vec3(55.0f, -35.0f, 0.0f));
    auto& light = sun.AddComponent<ty::Light>();
    light.intensity = 0.95f;
    light.shadowDistance = 45.0f;

    // The hall.
    ty::GameObject& hall = scene.CreateObject("GarageHall");
    ty::GameObject& floor = Solid(scene, &hall, "Floor", ty::Meshes::Plane(140.0f, 140.0f, glm::vec2(14.0f)),
                                  glm::vec4(0.62f, 0.64f, 0.70f, 1.0f), glm::vec3(0.0f, 0.0f, -10.0f),
                                  ty::TextureLibrary::Get("concrete"));
    floor.GetComponent<ty::MeshRenderer>()->castShadows = false;
    Solid(scene, &hall, "BackWall", ty::Meshes::Box(glm::vec3(110.0f, 16.0f, 1.0f)),
          glm::vec4(0.20f, 0.25f, 0.36f, 1.0f), glm::vec3(0.0f, 8.0f, -30.0f));
    // Slightly deeper than the wall and shifted forward, so its face is at z -29.35 against the
    // wall's -29.5. With both faces in one plane they would flicker.
    Solid(scene, &hall, "WallStripe", ty::Meshes::Box(glm::vec3(110.0f, 1.2f, 1.1f)),
          glm::vec4(1.0f, 0.72f, 0.11f, 1.0f), glm::vec3(0.0f, 3.0f, -29.9f));
    Solid(scene, &hall, "LeftWall", ty::Meshes::Box(glm::vec3(1.0f, 16.0f, 70.0f)),
          glm::vec4(0.18f, 0.22f, 0.32f, 1.0f), glm::vec3(-48.0f, 8.0f, -5.0f));
    Solid(scene, &hall, "RightWall", ty::Meshes::Box(glm::vec3(1.0f, 16.0f, 70.0f)),
          glm::vec4(0.18f, 0.22f, 0.32f, 1.0f), glm::vec3(48.0f, 8.0f, -5.0f));
    // Five lamps, 16 apart, at x -32, -16, 0, 16 and 32. Their backs reach z -29.55, just inside
    // the wall, so no gap shows.
    for (int i = 0; i < 5; ++i)
        Lamp(scene, hall, "Lamp" + std::to_string(i), glm::vec3(-32.0f + 16.0f * static_cast<float>(i), 12.5f, -29.3f),
             glm::vec3(9.0f, 0.5f, 0.5f));

    // Bays painted on the floor for the back row, and the turntable at place 0.
    for (int k = 1; k < 8; ++k) {
        // Bay 1 is at x -25.5, bay 4 at 0 and bay 7 at 25.5. The places below repeat this formula,
        // so a change here must be made there too, or trucks stand beside their bays.
        const float x = (static_cast<float>(k) - 4.0f) * kBackRowSpacing;
        ty::GameObject& bay = Solid(scene, &hall, "Bay" + std::to_string(k), ty::Meshes::Box(glm::vec3(7.4f, 0.02f, 11.0f)),
                                    glm::vec4(0.28f, 0.31f, 0.38f, 1.0f), glm::vec3(x, 0.01f, kBackRowZ));
        bay.GetComponent<ty::MeshRenderer>()->castShadows = false;
        // Half the spacing to the left of the bay's centre, so the line falls in the 1.1 gap
        // between two bays 7.4 wide. Its top is at 0.03 against the bay's 0.02, which keeps the
        // two surfaces apart.
        ty::GameObject& line = Solid(scene, &hall, "BayLine" + std::to_string(k), ty::Meshes::Box(glm::vec3(0.25f, 0.03f, 11.0f)),
                                     glm::vec4(0.95f, 0.95f, 0.95f, 1.0f), glm::vec3(x - 4.25f, 0.015f, kBackRowZ));
        line.GetComponent<ty::MeshRenderer>()->castShadows = false;
    }
    // Wider but lower than the table built next: 0.4 of it shows round the table's edge, and the
    // table's top at 0.2 hides the rest.
    ty::GameObject& ring = Solid(scene, &hall, "TurntableRing", ty::Meshes::Cylinder(6.6f, 0.12f, 48),
                                 glm::vec4(1.0f, 0.72f, 0.11f, 1.0f), glm::vec3(0.0f, 0.06f, 0.0f));
    ring.GetComponent<ty::MeshRenderer>()->material().emission = glm::vec3(0.45f, 0.28f, 0.02f);
    ring.GetComponent<ty::MeshRenderer>()->castShadows = false;
    ty::GameObject& table = Solid(scene, &hall, "Turntable", ty::Meshes::Cylinder(6.2f, 0.2f, 48),
                                  glm::vec4(0.22f, 0.24f, 0.30f, 1.0f), glm::vec3(0.0f, 0.1f, 0.0f));
    table.GetComponent<ty::MeshRenderer>()->castShadows = false;

    // Places: 0 on the turntable, 1..7 in the back row, all facing the same way.
    ty::GameObject& places = scene.CreateObject("startPosition");
    for (int p = 0; p < 8; ++p) {
        ty::GameObject& place = places.CreateChild("startPosition" + std::to_string(p));
        // Place 0 is raised by 0.2 to the turntable's top; the other places are at floor height.
        const glm::vec3 at = p == 0 ? glm::vec3(0.0f, 0.2f, 0.0f)
                                    : glm::vec3((static_cast<float>(p) - 4.0f) * kBackRowSpacing, 0.0f, kBackRowZ);
        place.transform().SetPosition(at);
        place.transform().SetEulerAngles(glm::vec3(0.0f, kPlaceYaw, 0.0f));
        // The scene's objects own these transforms; the set only points at them, so the pointers
        // are good only while the places exist.
        set.places.push_back(&place.transform());
    }

    // The show trucks, truck k on place k (the presentation of truck 0).
    const auto& catalogue = content::Trucks();
    for (size_t k = 0; k < catalogue.size(); ++k) {
        content::BuiltTruck built = content::BuildTruck(scene, catalogue[k], false);
        ty::GameObject& truck = *built.root;
        truck.SetName("Truck" + std::to_string(k));
        // The remainder keeps the index valid if the catalogue outgrows the places: with eight
        // places, truck 8 would go to place 0.
        ty::Transform* place = set.places[k % set.places.size()];
        // The pose is copied and the truck is not made a child of its place, so moving a place
        // later does not carry the truck along.
        truck.transform().SetPosition(place->position());
        truck.transform().SetRotation(place->rotation());
        set.trucks.push_back(&truck);
    }

    // Cameras: the main panel's wide view of the hall and the garage's view of place 0.
    ty::GameObject& mainCam = scene.CreateObject("MainPanelCam");
    mainCam.SetTag("MainCamera");
    mainCam.transform().SetPosition(glm::vec3(0.0f, 15.0f, 30.0f));
    // Tilted so the truck on the turntable stands just below the title, in the gap the main
    // panel leaves between the title and its PLAY button.
    mainCam.transform().SetEulerAngles(LookEuler(glm::vec3(0.0f, 15.0f, 30.0f), glm::vec3(0.0f, -1.5f, -9.0f)));
    set.mainPanelCam = &mainCam.AddComponent<ty::Camera>();
    set.mainPanelCam->fieldOfView = 50.0f;
    set.mainPanelCam->farClipPlane = 300.0f;

    ty::GameObject& garageCam = scene.CreateObject("GarageCam");
    // Eye and target are both well to one side of the turntable at x 0, which moves the truck off
    // the picture's middle. The garage panel has its card on the left and its buttons right of
    // centre, under the truck.
    const glm::vec3 eye(3.5f, 5.4f, 16.5f);
    garageCam.transform().SetPosition(eye);
    garageCam.transform().SetEulerAngles(LookEuler(eye, glm::vec3(3.9f, 2.0f, 0.0f)));
    set.garageCam = &garageCam.AddComponent<ty::Camera>();
    set.garageCam->fieldOfView = 48.0f;
    set.garageCam->farClipPlane = 300.0f;
    // Both cameras exist from the start, but only the main panel's is left enabled, matching the
    // panel the menu opens on.
    set.garageCam->SetEnabled(false);
    return set;
}

}  // namespace scenes::menu
