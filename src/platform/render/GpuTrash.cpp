#include "platform/render/GpuTrash.h"

namespace ty {

std::vector<GpuTrash::Item>& GpuTrash::items() {
    // Never destroyed: textures and meshes held in static tables are freed at exit, after
    // function statics made later would already be gone.
    static auto* list = new std::vector<Item>();
    return *list;
}

}  // namespace ty
