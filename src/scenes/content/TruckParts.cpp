/*
 * Merges small part meshes into a few larger ones and hangs them on a parent object as child
 * renderers. Static parts pass through PartSet, which picks a MergedMesh by finish; each part is
 * placed by a matrix and tinted through its vertices, so one material serves the whole merged
 * mesh. Parts have to be added before PartSet::Build or BuildLamps runs, since those finish the
 * meshes and hand them to renderers. The two ground decals are built vertex by vertex instead, in
 * the parent's space with the ground at y = 0.
 */
#include "scenes/content/TruckParts.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"

namespace content {

namespace {

// As the transform turns an object: y, then x, then z (degrees).
glm::mat4 PartMatrix(glm::vec3 pos, glm::vec3 euler, glm::vec3 scale) {
    const glm::vec3 r = glm::radians(euler);
    // The rightmost factor acts on the part first: roll about z, then x, then y, each about the
    // parent's fixed axes.
    const glm::quat q = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Scale comes first, along the part's own axes, so a squashed sphere keeps its proportions
    // when turned; the offset comes last and is neither scaled nor rotated.
    return glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), scale);
}

const char* FinishName(Finish f) {
    switch (f) {
        case Finish::Paint: return "Paint";
        case Finish::Matte: return "Matte";
        case Finish::Glass: return "Glass";
        case Finish::Chrome: return "Chrome";
    }
    // Reached only by a value outside the enumerators.
    return "Part";
}

}  // namespace

void MergedMesh::Add(const ty::Mesh& part, glm::vec3 color, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale,
                     float alpha) {
    // Created on the first part, so a group that gets none stays null and Finish() returns
    // nullptr.
    if (!mesh_) mesh_ = std::make_shared<ty::Mesh>("truck parts");
    mesh_->Append(part, PartMatrix(pos, euler, scale), glm::vec4(color, alpha));
}

ty::MeshPtr MergedMesh::Finish() {
    if (empty()) return nullptr;
    mesh_->Apply();
    // The pointer is shared, not a copy: a later Add would append to the mesh already handed out.
    return mesh_;
}

ty::Material FinishMaterial(Finish f) {
    ty::Material m(glm::vec4(1.0f));
    switch (f) {
        case Finish::Paint: m.specular = 0.5f; m.shininess = 48.0f; break;
        case Finish::Matte: m.specular = 0.08f; m.shininess = 12.0f; break;
        case Finish::Glass: m.specular = 0.9f; m.shininess = 90.0f; break;
        case Finish::Chrome: m.specular = 0.85f; m.shininess = 64.0f; break;
    }
    return m;
}

void PartSet::Add(Finish f, const ty::Mesh& mesh, glm::vec3 color, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale) {
    // The finish is the array index, so kFinishCount must grow with the enum. No alpha is passed
    // on, so parts, glass included, get the default of 1.
    meshes_[static_cast<size_t>(f)].Add(mesh, color, pos, euler, scale);
}

void PartSet::Box(Finish f, glm::vec3 size, glm::vec3 color, glm::vec3 pos, glm::vec3 euler) {
    Add(f, *ty::Meshes::Box(size), color, pos, euler);
}

void PartSet::Rounded(Finish f, glm::vec3 size, float radius, glm::vec3 color, glm::vec3 pos) {
    Add(f, *ty::Meshes::RoundedBox(size, radius, 2), color, pos);
}

void PartSet::Cylinder(Finish f, float radius, float height, glm::vec3 color, glm::vec3 pos, glm::vec3 euler,
                       int segments) {
    Add(f, *ty::Meshes::Cylinder(radius, height, segments), color, pos, euler);
}

void PartSet::Build(ty::GameObject& parent) {
    for (int i = 0; i < kFinishCount; ++i) {
        ty::MeshPtr mesh = meshes_[static_cast<size_t>(i)].Finish();
        if (!mesh) continue;
        const auto f = static_cast<Finish>(i);
        ty::GameObject& go = parent.CreateChild(FinishName(f));
        go.AddComponent<ty::MeshRenderer>(std::move(mesh), FinishMaterial(f));
    }
}

ty::Material LampMaterial(const LampLook& look, float glow) {
    // Any glow above zero switches the base colour fully to the glow colour; only the emission
    // scales. The brake lamp at 0.35 emits (0.35, 0.035, 0.021).
    ty::Material m(glm::vec4(glow > 0.0f ? look.glow : look.lens, 1.0f));
    m.emission = look.glow * glow;
    m.specular = 0.7f;
    m.shininess = 60.0f;
    return m;
}

ty::MeshRenderer& BuildLamps(ty::GameObject& parent, const std::string& name, MergedMesh& lamps,
                             const LampLook& look) {
    ty::GameObject& go = parent.CreateChild(name);
    // Unlike PartSet::Build, an empty group still gets its object and renderer, with a null mesh,
    // so there is a renderer to return.
    auto& r = go.AddComponent<ty::MeshRenderer>(lamps.Finish(), LampMaterial(look, 0.0f));
    r.castShadows = false;
    return r;
}

// Darker inside the footprint, fading out half a metre round it: the ground the truck stands on
// gets less sky, which the shadow map (sunlight only) does not show.
ty::GameObject& BuildContactShadow(ty::GameObject& parent, float width, float length) {
    auto mesh = std::make_shared<ty::Mesh>("contact shadow");
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // One centimetre below the light pool, which keeps the two layers apart where they overlap in
    // front of the nose.
    const float y = 0.03f;
    // Half extents of the inner and outer rectangles: a width of 2.5 gives ix = 1.05 and ox = 1.7.
    const float ix = width * 0.42f, iz = length * 0.47f, ox = width * 0.5f + 0.45f, oz = length * 0.5f + 0.45f;
    const glm::vec4 dark(0.0f, 0.0f, 0.0f, 0.42f), clear(0.0f, 0.0f, 0.0f, 0.0f);
    mesh->vertices = {{{-ix, y, -iz}, up, {0, 0}, dark},  {{ix, y, -iz}, up, {1, 0}, dark},
                      {{ix, y, iz}, up, {1, 1}, dark},    {{-ix, y, iz}, up, {0, 1}, dark},
                      {{-ox, y, -oz}, up, {0, 0}, clear}, {{ox, y, -oz}, up, {1, 0}, clear},
                      {{ox, y, oz}, up, {1, 1}, clear},   {{-ox, y, oz}, up, {0, 1}, clear}};
    // Counter-clockwise seen from above: the inside, then the fading band on each side.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    // Vertices 0-3 are the inner corners and 4-7 the outer ones in the same order, so i + 4 lies
    // outside i. The modulo closes the ring: i = 3 gives j = 0 and the triangles 3, 4, 7 and 3, 0,
    // 4.
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t j = (i + 1) % 4;
        mesh->indices.insert(mesh->indices.end(), {i, j + 4, i + 4, i, j, j + 4});
    }
    mesh->Apply();
    ty::GameObject& go = parent.CreateChild("ContactShadow");
    ty::Material m(glm::vec4(1.0f));
    m.unlit = true;
    m.transparent = true;
    auto& r = go.AddComponent<ty::MeshRenderer>(std::move(mesh), m);
    r.castShadows = false;
    r.receiveShadows = false;
    return go;
}

ty::GameObject& BuildLightPool(ty::GameObject& parent, float noseZ, float width, float reach) {
    auto mesh = std::make_shared<ty::Mesh>("light pool");
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float y = 0.04f;  // over the road's surface, under anything standing on it
    // `reach` counts from the nose, not from the near edge, and must exceed 0.3 or the quad folds
    // back on itself.
    const float z0 = noseZ + 0.3f, z1 = noseZ + reach;
    // Half widths, so the pool fans out: a width of 2.5 gives 2.25 across at the near edge and 6
    // at the far one.
    const float near = width * 0.45f, far = width * 1.2f;
    const glm::vec4 bright(1.0f, 1.0f, 1.0f, 0.3f), faded(1.0f, 1.0f, 1.0f, 0.0f);
    mesh->vertices = {{{-near, y, z0}, up, {0, 0}, bright},
                      {{near, y, z0}, up, {1, 0}, bright},
                      {{far, y, z1}, up, {1, 1}, faded},
                      {{-far, y, z1}, up, {0, 1}, faded}};
    // Counter-clockwise seen from above.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    mesh->Apply();
    ty::GameObject& go = parent.CreateChild("LightPool");
    // The vertices are white and carry only the fade; the colour comes from here.
    ty::Material m(glm::vec4(kHeadLamp.glow, 1.0f));
    m.unlit = true;
    m.transparent = true;
    auto& r = go.AddComponent<ty::MeshRenderer>(std::move(mesh), m);
    r.castShadows = false;
    r.receiveShadows = false;
    go.SetActive(false);
    return go;
}

}  // namespace content
