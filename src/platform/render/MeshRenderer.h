#pragma once
// Draws a mesh with its own material at its object's transform, while enabled and active.
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ty {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, Material material)
        : mesh(std::move(mesh)), material_(std::move(material)) {}

    MeshPtr mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own material; edits affect only this renderer.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void SetMaterial(Material m) { material_ = std::move(m); }

private:
    Material material_;
};

}  // namespace ty
