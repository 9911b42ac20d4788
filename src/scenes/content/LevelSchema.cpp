/*
 * Holds the vocabulary of level files: which object kinds exist, which keys each may carry, and
 * which component and material names are known. The per-kind lists are built once on first use and
 * then shared read-only, so the returned references stay valid while the program runs. Checks are
 * exact, case-sensitive string matches.
 */
#include "scenes/content/LevelSchema.h"

#include <algorithm>
#include <map>

namespace content {

namespace {

const std::vector<std::string> kCommon = {"kind",     "name", "position", "rotation",
                                          "size",     "material", "collider", "fail",
                                          "body",     "tag",  "active",   "components",
                                          "children"};

// Every kind needs an entry here, because IsKind, Kinds and KeysOf all read this map. A new prop
// must also be added to IsProp, which doesn't consult it.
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
        // A barrier is sized by "width" alone; "size", "material" and "tag" aren't among its keys,
        // though "components" is.
        m["barrier"] = {"kind", "name", "position", "rotation", "width", "active", "components"};
        return m;
    }();
    return t;
}

}  // namespace

bool LevelSchema::IsKind(const std::string& kind) { return Table().count(kind) > 0; }

// Props count as standing through IsProp; "forklift", "sphere" and "tree" give false.
bool LevelSchema::IsStanding(const std::string& kind) {
    return kind == "box" || kind == "cylinder" || kind == "cone" || IsProp(kind);
}

bool LevelSchema::IsProp(const std::string& kind) {
    return kind == "container" || kind == "car" || kind == "parked_truck" || kind == "dock" ||
           kind == "crane" || kind == "bollard" || kind == "kerb";
}

// Names come out in ascending order because they are copied from a std::map, not in the order
// Table lists them.
const std::vector<std::string>& LevelSchema::Kinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> v;
        for (auto& [k, _] : Table()) v.push_back(k);
        return v;
    }();
    return kinds;
}

// The kind must be known: at() throws std::out_of_range otherwise, so check IsKind first.
const std::vector<std::string>& LevelSchema::KeysOf(const std::string& kind) {
    return Table().at(kind);
}

const std::vector<std::string>& LevelSchema::Components() {
    static const std::vector<std::string> c = {
        "CheckPostRotaion", "LeftRightMove", "ForkLifter",        "WaterTextureOffset",
        "WheelRotation",    "rotateImage",   "EnvironmentActivator1", "CollisionDetector"};
    return c;
}

// Spelling and case must match the list: "rotateImage" passes, "RotateImage" doesn't.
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
