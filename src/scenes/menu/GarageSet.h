#pragma once
// The 3D showroom of the menu scene: floor, walls and lamps, the turntable at place 0, eight
// garage places and the eight show trucks standing on them, and the two cameras.
#include <vector>

#include <glm/glm.hpp>

namespace ty {
class Camera;
class GameObject;
class Scene;
class Transform;
}  // namespace ty

namespace scenes::menu {

struct GarageSet {
    std::vector<ty::Transform*> places;   // startPosition 0..7
    std::vector<ty::GameObject*> trucks;  // catalogue order, truck k on place k
    ty::Camera* mainPanelCam = nullptr;
    ty::Camera* garageCam = nullptr;
};

GarageSet BuildGarageSet(ty::Scene& scene);

// Rotation that points an object's +z (its forward) from `from` towards `to`.
glm::vec3 LookEuler(glm::vec3 from, glm::vec3 to);

}  // namespace scenes::menu
