/*
 * Answers questions about a level file's kinds, keys, components and presets from constant tables
 * and plain string comparisons. The kind table is built on first use and decides whether a kind
 * exists, what the list of kinds holds and which keys each may carry. The standing, prop, size and
 * solidity rules are separate tests on the name, so a new kind must be entered in the table and
 * then considered in each of them. The lists are handed out by reference to statics that stay
 * unchanged until the program ends.
 */
#include "content/LevelSchema.h"

#include <algorithm>
#include <map>

namespace content {

namespace {

const std::vector<std::string> kCommon = {"kind",     "name", "position", "rotation",
                                          "size",     "material", "collider", "fail",
                                          "body",     "tag",  "active",   "components",
                                          "children"};

const std::map<std::string, std::vector<std::string>>& Table() {
    static const std::map<std::string, std::vector<std::string>> t = [] {
        std::map<std::string, std::vector<std::string>> m;
        for (const char* k : {"box", "cylinder", "cone", "sphere", "plane", "wheel", "board",
                              "empty", "tree", "lamp", "water", "forklift", "container", "car",
                              "parked_truck", "dock", "crane", "bollard", "kerb"})
            m[k] = kCommon;
        // Painted markings: no collider, body or children.
        for (const char* k : {"bay", "line"})
            m[k] = {"kind", "name", "position", "rotation", "size", "material", "active"};
        // A barrier has no `size`, `fail` or `collider` key: LevelFigures.cpp places its two posts
        // from `width` and marks them as failing itself.
        m["barrier"] = {"kind", "name", "position", "rotation", "width", "active", "components"};
        return m;
    }();
    return t;
}

}  // namespace

bool LevelSchema::IsKind(const std::string& kind) { return Table().count(kind) > 0; }

bool LevelSchema::IsStanding(const std::string& kind) {
    return kind == "box" || kind == "cylinder" || kind == "cone" || IsProp(kind);
}

bool LevelSchema::IsProp(const std::string& kind) {
    return kind == "container" || kind == "car" || kind == "parked_truck" || kind == "dock" ||
           kind == "crane" || kind == "bollard" || kind == "kerb";
}

glm::vec3 LevelSchema::DefaultSize(const std::string& kind) {
    // Zero height makes these two flat. PropMeshes() divides by the default size, so a prop must
    // have no zero side here.
    if (kind == "plane" || kind == "water") return {4.0f, 0.0f, 4.0f};
    if (kind == "cone") return {0.6f, 0.9f, 0.6f};
    if (kind == "wheel") return {1.2f, 1.2f, 0.4f};
    if (kind == "board") return {2.0f, 1.2f, 0.1f};
    if (kind == "tree") return {3.0f, 6.0f, 3.0f};
    if (kind == "lamp") return {0.3f, 6.0f, 0.3f};
    // The prop sizes match designs in PropMeshes.cpp whose dimensions are mostly written out as
    // numbers, so a new size here needs its design redrawn too.
    if (kind == "container") return {2.44f, 2.6f, 6.06f};
    if (kind == "car") return {1.8f, 1.45f, 4.3f};
    if (kind == "parked_truck") return {2.5f, 3.6f, 10.0f};
    if (kind == "dock") return {8.0f, 1.2f, 3.0f};
    if (kind == "crane") return {12.0f, 22.0f, 8.0f};
    if (kind == "bollard") return {0.3f, 1.0f, 0.3f};
    if (kind == "kerb") return {0.3f, 0.15f, 4.0f};
    return glm::vec3(1.0f);
}

bool LevelSchema::SolidByDefault(const std::string& kind) {
    // A crane or kerb is solid only when its object says so; otherwise a crane's 12 by 8 m
    // footprint would count as an obstacle in LevelFigures.cpp.
    return kind == "box" || kind == "cylinder" || kind == "cone" || kind == "sphere" || kind == "board" ||
           (IsProp(kind) && kind != "crane" && kind != "kerb");
}

const std::vector<std::string>& LevelSchema::Kinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> v;
        // The map keeps its keys sorted, so the kinds come out in alphabetical order.
        for (auto& [k, _] : Table()) v.push_back(k);
        return v;
    }();
    return kinds;
}

const std::vector<std::string>& LevelSchema::KeysOf(const std::string& kind) {
    // Throws std::out_of_range for an unknown kind, so ask IsKind() first.
    return Table().at(kind);
}

const std::vector<std::string>& LevelSchema::Components() {
    // Names match letter for letter, case included: respelling one here makes IsComponent() refuse
    // the files that use it.
    static const std::vector<std::string> c = {
        "CheckPostRotaion", "LeftRightMove", "ForkLifter",        "WaterTextureOffset",
        "WheelRotation",    "rotateImage",   "EnvironmentActivator1", "CollisionDetector"};
    return c;
}

bool LevelSchema::IsComponent(const std::string& name) {
    const auto& c = Components();
    return std::find(c.begin(), c.end(), name) != c.end();
}

const std::vector<std::string>& LevelSchema::MaterialPresets() {
    static const std::vector<std::string> p = {
        "stripes", "concrete", "asphalt", "water", "grass",  "white",  "paint",  "yellow",
        "red",     "blue",     "green",   "orange", "black", "gray",   "wood",   "metal",
        "glass",   "lamp",     "leaves",  "bark",   "brick", "checker"};
    return p;
}

bool LevelSchema::IsMaterialPreset(const std::string& name) {
    const auto& p = MaterialPresets();
    return std::find(p.begin(), p.end(), name) != p.end();
}

}  // namespace content
