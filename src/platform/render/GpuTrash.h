#pragma once
// GL names of textures and meshes freed on the main thread, deleted by the renderer at its next
// frame (only those made in the renderer's own context).
#include <vector>

namespace ty {

struct GpuTrash {
    enum class Kind { Texture, Buffer, VertexArray };
    struct Item {
        Kind kind;
        unsigned name;
        unsigned context;
    };
    static std::vector<Item>& items();
    static void Add(Kind kind, unsigned name, unsigned context) {
        if (name != 0 && context != 0) items().push_back({kind, name, context});
    }
};

}  // namespace ty
