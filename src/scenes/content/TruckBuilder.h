#pragma once
// Builds a truck of the catalogue out of shared parts (cab, chassis, a body of its style, wheels,
// lamps): the static parts merged into one mesh per finish, so a truck is a few draw calls.
#include <vector>

#include <glm/glm.hpp>

#include "scenes/content/TruckCatalog.h"

namespace ty {
class Camera;
class GameObject;
class MeshRenderer;
class Scene;
}

namespace content {

// Where the reverse camera draws, in screen fractions (x, y from the bottom left, width,
// height): at the left edge between the finish arrow and the steering controls, clear of the
// road ahead that every driving camera shows in the middle; the HUD frames the same rectangle.
inline constexpr glm::vec4 kRearView{0.02f, 0.4f, 0.22f, 0.2f};

struct BuiltTruck {
    ty::GameObject* root = nullptr;
    std::vector<ty::GameObject*> wheels;  // visual wheel objects, front to back, left then right
    ty::Camera* reverseCamera = nullptr;  // drivable trucks only; disabled as built
    // Lamp groups, unlit as built (TruckLights switches them), and the headlights' pool of light
    // on the ground ahead, inactive as built.
    ty::MeshRenderer* headlights = nullptr;
    ty::MeshRenderer* brakeLights = nullptr;
    ty::MeshRenderer* reverseLights = nullptr;
    ty::GameObject* lightPool = nullptr;
    // Drivable trucks: the small trigger at the middle of the footprint that the finish pad
    // counts (see FinishBay), tagged "Player".
    ty::GameObject* finishProbe = nullptr;
    glm::vec3 exhaust{0.0f};  // the exhaust stack's top, in the truck's space
};

// A drivable truck also gets its physics body, colliders tagged "Player", a TruckController
// tuned from the entry's stats, and a disabled reverse camera looking backwards. A show truck
// (the garage) is only the model, with a WheelRotation spinner on each wheel.
BuiltTruck BuildTruck(ty::Scene& scene, const TruckEntry& entry, bool drivable);

}  // namespace content
