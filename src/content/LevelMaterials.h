#pragma once
// Materials of level objects: the presets of docs/levels.md and an object's "material" field.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/Material.h"

namespace content {

// A preset by name (stripes, concrete, asphalt, water, ...); unknown names are magenta.
ty::Material MaterialPreset(const std::string& name);
// The object's "material" field (a preset name or an object), else the preset `fallback`.
ty::Material MaterialOf(const nlohmann::json& obj, const std::string& fallback);

}  // namespace content
