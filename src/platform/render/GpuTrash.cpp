/*
 * Keeps one process-wide list, created on first call and handed out by reference.
 */
#include "platform/render/GpuTrash.h"

namespace ty {

std::vector<GpuTrash::Item>& GpuTrash::items() {
    static std::vector<Item> list;
    return list;
}

}  // namespace ty
