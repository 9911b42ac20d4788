#pragma once
// Meshes of the setting props (container, car, parked_truck, dock, crane, bollard, kerb), made
// in code once per kind and size, and the small kit they are assembled with (also used for the
// scenery around the courses). Every prop stands on its origin (the middle of its bottom face).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content {

// Appends transformed, tinted copies of the engine's primitives into one mesh.
class MeshKit {
public:
    explicit MeshKit(const std::string& name) : mesh_(std::make_shared<ty::Mesh>(name)) {}
    // Box centred on `centre`, turned by `euler` degrees.
    MeshKit& Box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour = glm::vec4(1.0f),
                 glm::vec3 euler = glm::vec3(0.0f));
    // A box from `a` to `b` (a beam or a stay), `thickness` across.
    MeshKit& Beam(glm::vec3 a, glm::vec3 b, float thickness, glm::vec4 colour);
    // Upright cylinder standing on `base`.
    MeshKit& Cylinder(glm::vec3 base, float radius, float height, glm::vec4 colour, int segments = 12);
    // A cone without its base (scenery seen from the side).
    MeshKit& Spire(glm::vec3 base, float radius, float height, glm::vec4 colour, int segments = 6);
    // Tyre and rim, axle along x.
    MeshKit& Wheel(glm::vec3 centre, float radius, float width);
    MeshKit& Add(const ty::Mesh& m, const glm::mat4& transform, glm::vec4 tint = glm::vec4(1.0f));
    ty::MeshPtr Done();

private:
    ty::MeshPtr mesh_;
};

// The parts of one prop: `body` takes the object's colour (its material), `trim` keeps its own
// vertex colours (glass, tyres, rails); either may be null.
struct PropShape {
    ty::MeshPtr body;
    ty::MeshPtr trim;
};

// Cached per kind and size; a size other than the default stretches the default design.
const PropShape& PropMeshes(const std::string& kind, glm::vec3 size);
// A cheaper design of the same silhouette for the scenery around the course (a few boxes, no
// round wheels or door bars), at the default size.
const PropShape& SceneryPropMeshes(const std::string& kind);
// The kind's default colour: containers, cars, truck cabs and cranes pick one of a few from
// their position (the same place always gives the same colour); the rest are white (their
// colours are in the mesh).
glm::vec4 PropColour(const std::string& kind, glm::vec3 position);
// The material of the body (corrugated sheet for containers, concrete for kerbs) in `colour`.
ty::Material PropBodyMaterial(const std::string& kind, glm::vec4 colour);
// Vertex-coloured, untextured: trim, and scenery merged with per-piece tints.
ty::Material TrimMaterial();

}  // namespace content
