/*
 * Gives access to the main texture's offset and tiling by property name, with one shared name
 * check that also logs for getters.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace ty {

namespace {
bool IsMain(const std::string& property) {
    if (property == "_MainTex") return true;
    Log::Warning("material has no texture property " + property);
    return false;
}
}  // namespace

void Material::SetTextureOffset(const std::string& property, glm::vec2 offset) {
    if (IsMain(property)) mainTextureOffset = offset;
}

glm::vec2 Material::GetTextureOffset(const std::string& property) const {
    // An unknown name reads as offset 0 here and scale 1 below, which together leave texture
    // coordinates unchanged.
    return IsMain(property) ? mainTextureOffset : glm::vec2(0.0f);
}

void Material::SetTextureScale(const std::string& property, glm::vec2 scale) {
    if (IsMain(property)) mainTextureScale = scale;
}

glm::vec2 Material::GetTextureScale(const std::string& property) const {
    return IsMain(property) ? mainTextureScale : glm::vec2(1.0f);
}

}  // namespace ty
