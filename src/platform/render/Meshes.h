#pragma once
// Meshes built in code. Each is centred on the origin unless said otherwise, with UVs in
// metres on flat faces (so a tiled texture keeps its scale) and 0..1 around curved ones.
// Results are cached by their parameters: asking twice gives the same handle.
#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace ty {

class Meshes {
public:
    static MeshPtr Box(glm::vec3 size = glm::vec3(1.0f));
    // Box with rounded edges and corners (`radius` clamped to half the smallest side).
    static MeshPtr RoundedBox(glm::vec3 size, float radius, int segments = 3);
    // Axis along y.
    static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 20);
    // Base at y = 0, tip at y = height.
    static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 20);
    // A cone's sides without its base, for what is never seen from below (half the triangles
    // of a low cone).
    static MeshPtr Spire(float radius = 0.5f, float height = 1.0f, int segments = 8);
    // Wedge rising along +z from height 0 at z = -length/2 to `height` at z = +length/2,
    // bottom at y = 0.
    static MeshPtr Ramp(float width = 1.0f, float height = 1.0f, float length = 1.0f);
    // Horizontal, facing +y; `uvTiling` repeats the texture that many times across it.
    static MeshPtr Plane(float width = 10.0f, float length = 10.0f,
                         glm::vec2 uvTiling = glm::vec2(1.0f));
    // Tyre and rim in one mesh (dark tread, light rim by vertex colour); axle along x.
    static MeshPtr Wheel(float radius = 0.5f, float width = 0.35f, int segments = 24);
    static MeshPtr Sphere(float radius = 0.5f, int segments = 16);
    // Unit quad in the xy plane facing +z (particles, sprites in the world).
    static MeshPtr Quad();
    static void ClearCache();
};

}  // namespace ty
