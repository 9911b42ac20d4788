#pragma once
// Builds a truck of the catalogue out of parts (cab, chassis, body, wheels, lights).
#include <vector>

#include "scenes/content/TruckCatalog.h"

namespace ty {
class Camera;
class GameObject;
class Scene;
}

namespace content {

struct BuiltTruck {
    ty::GameObject* root = nullptr;
    std::vector<ty::GameObject*> wheels;  // visual wheel objects, front to back, left then right
    ty::Camera* reverseCamera = nullptr;  // drivable trucks only; disabled as built
};

// A drivable truck also gets its physics body, colliders tagged "Player", a TruckController
// tuned from the entry's stats, and a disabled reverse camera looking backwards. A show truck
// (the garage) is only the model, with a WheelRotation spinner on each wheel.
BuiltTruck BuildTruck(ty::Scene& scene, const TruckEntry& entry, bool drivable);

}  // namespace content
