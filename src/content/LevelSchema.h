#pragma once
// The vocabulary of level files, shared by the loader (which validates) and the course builder
// (which trusts what the loader accepted). Documented for designers in docs/levels.md.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace content {

struct LevelSchema {
    // Object kinds. Standing kinds rest on their position (the middle of their bottom face);
    // centred kinds are centred on it.
    static bool IsKind(const std::string& kind);
    static bool IsStanding(const std::string& kind);  // box, cylinder, cone and the props
    // Props of the settings (container, car, parked_truck, dock, crane, bollard, kerb): shared
    // meshes made in code; all stand on their position.
    static bool IsProp(const std::string& kind);
    // The extents of an object that gives no size (docs/levels.md lists them).
    static glm::vec3 DefaultSize(const std::string& kind);
    // Whether an object without a "collider" field is solid.
    static bool SolidByDefault(const std::string& kind);
    static const std::vector<std::string>& Kinds();
    // Keys an object of this kind may carry.
    static const std::vector<std::string>& KeysOf(const std::string& kind);
    // Components and their fields.
    static bool IsComponent(const std::string& name);
    static const std::vector<std::string>& Components();
    // Material presets by name (a texture and a colour).
    static bool IsMaterialPreset(const std::string& name);
    static const std::vector<std::string>& MaterialPresets();
};

}  // namespace content
