#pragma once
// Turns the frame's mesh renderers into draw items. Small opaque renderers that share a material
// (same texture, colour, tiling and switches) are merged into one world-space mesh per material,
// rebuilt only when a member changes or leaves: a yard of cones and barriers becomes a few draw
// calls, which is what software GL needs. Renderers that moved in the last second (the truck,
// swinging arms) are drawn on their own and marked moving, so a merged mesh is not rebuilt every
// frame and the static world's shadow can be kept. CPU only.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ty {

class MeshRenderer;

struct DrawItem {
    Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    const Material* material = nullptr;
    bool castShadows = true;
    bool receiveShadows = true;
    bool moving = false;  // moved lately; everything else stands still
};

class MeshBatcher {
public:
    // Meshes with more vertices than this are drawn on their own.
    static constexpr size_t kMaxMergedVertices = 4000;
    // Builds a renderer must stand still before it counts as static again.
    static constexpr int kSettleBuilds = 60;

    void Build(const std::vector<MeshRenderer*>& renderers, std::vector<DrawItem>& out);
    int groups() const { return static_cast<int>(groups_.size()); }
    // Merged meshes rebuilt by the last Build.
    int rebuilt() const { return rebuilt_; }

private:
    struct Group {
        std::vector<MeshRenderer*> members;
        unsigned long long signature = 0;
        std::shared_ptr<Mesh> mesh;
        Material material;
        bool used = false;
    };
    struct Motion {
        unsigned version = 0;
        long long lastMoved = -1000000;
        long long lastSeen = 0;
    };
    bool Moving(const MeshRenderer& r);
    std::map<std::string, Group> groups_;
    std::unordered_map<const MeshRenderer*, Motion> motion_;
    long long builds_ = 0;
    int rebuilt_ = 0;
};

}  // namespace ty
