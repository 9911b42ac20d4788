#pragma once
// The parts a truck is made of, merged so that a truck costs few draw calls: every static part
// of one finish (paint, matte, glass, chrome) goes into one mesh, coloured by vertex tint, and
// each lamp group (head, brake, reverse) into one mesh of its own so its material can switch.
// Part meshes come from ty::Meshes, which makes each shape once per size.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ty {
class GameObject;
class MeshRenderer;
}  // namespace ty

namespace content {

// One mesh built from transformed, tinted copies of part meshes.
class MergedMesh {
public:
    void Add(const ty::Mesh& part, glm::vec3 color, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f),
             glm::vec3 scale = glm::vec3(1.0f), float alpha = 1.0f);
    bool empty() const { return !mesh_ || mesh_->indices.empty(); }
    // The finished mesh (bounds applied); empty meshes give nullptr.
    ty::MeshPtr Finish();

private:
    ty::MeshPtr mesh_;
};

enum class Finish { Paint, Matte, Glass, Chrome };
inline constexpr int kFinishCount = 4;
ty::Material FinishMaterial(Finish f);

// A truck's static parts, sorted by finish. Shape helpers take the size and the centre.
class PartSet {
public:
    void Box(Finish f, glm::vec3 size, glm::vec3 color, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f));
    void Rounded(Finish f, glm::vec3 size, float radius, glm::vec3 color, glm::vec3 pos);
    // Axis along y, unless turned by `euler`; few segments, as the truck is drawn every frame.
    void Cylinder(Finish f, float radius, float height, glm::vec3 color, glm::vec3 pos,
                  glm::vec3 euler = glm::vec3(0.0f), int segments = 10);
    void Add(Finish f, const ty::Mesh& mesh, glm::vec3 color, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f),
             glm::vec3 scale = glm::vec3(1.0f));
    // One child of `parent` per finish that has parts ("Paint", "Matte", "Glass", "Chrome").
    void Build(ty::GameObject& parent);

private:
    std::array<MergedMesh, kFinishCount> meshes_;
};

// A lamp group's looks: off by day, dimmed (tail lamps at night), on.
struct LampLook {
    glm::vec3 lens;      // colour of the glass when off
    glm::vec3 glow;      // colour and emission when lit
    float dim = 0.0f;    // share of the glow shown while dimmed
};
ty::Material LampMaterial(const LampLook& look, float glow);

inline constexpr LampLook kHeadLamp{{0.72f, 0.72f, 0.68f}, {1.0f, 0.95f, 0.78f}, 0.0f};
inline constexpr LampLook kBrakeLamp{{0.42f, 0.05f, 0.04f}, {1.0f, 0.1f, 0.06f}, 0.35f};
inline constexpr LampLook kReverseLamp{{0.7f, 0.7f, 0.72f}, {1.0f, 1.0f, 0.96f}, 0.0f};

// A soft dark patch on the ground under a vehicle of this footprint (centred on `parent`).
ty::GameObject& BuildContactShadow(ty::GameObject& parent, float width, float length);
// A child of `parent` drawing the lamps of one group, unlit (off) and casting no shadow.
ty::MeshRenderer& BuildLamps(ty::GameObject& parent, const std::string& name, MergedMesh& lamps,
                             const LampLook& look);

// A translucent pool of light on the ground ahead of the nose: bright near the truck, fading
// out `reach` metres ahead. Two triangles, unlit, no shadow.
ty::GameObject& BuildLightPool(ty::GameObject& parent, float noseZ, float width, float reach);

}  // namespace content
