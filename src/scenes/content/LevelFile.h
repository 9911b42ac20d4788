#pragma once
// Levels of assets/levels/*.json: the start pose, the course objects (shape, size, pose,
// material, tag, components with their fields), the finish pad, and the authored route that the
// autopilot drives. The format is documented in docs/levels.md.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "scenes/content/LevelSetting.h"

namespace ty {
class GameObject;
class Scene;
}

namespace content {

struct RoutePoint {
    glm::vec3 position{0.0f};
    bool reverse = false;  // driven in reverse gear towards this point
    float speed = 0.0f;    // target speed in m/s (0: the autopilot's default)
};

struct LevelEntry {
    std::string file;            // for messages
    std::string name;            // shown to designers, e.g. "Wide bay"
    LevelSetting setting = LevelSetting::Yard;  // ground, sky, light and props around the course
    glm::vec3 startPosition{0.0f};
    glm::vec3 startEuler{0.0f};  // degrees
    std::vector<RoutePoint> route;
    glm::vec3 finishSize{4.0f, 0.0f, 10.0f};  // the painted bay: width, unused, length
    // The parsed course, kept as the validated document so the builder can make the objects.
    std::string courseJson;
};

// Validates every object kind, component and field: false with `error` naming the file, the
// JSON path and what is wrong.
bool LoadLevelFile(const std::string& path, LevelEntry& out, std::string& error);
// The same for a text already read; `path` names it in messages.
bool LoadLevelText(const std::string& path, const std::string& text, LevelEntry& out, std::string& error);
// The paths of assets/levels/*.json in name order (level_01.json, level_02.json, ...).
bool ListLevelFiles(const std::string& dir, std::vector<std::string>& files, std::string& error);
// Every assets/levels/*.json in name order, each validated.
bool LoadAllLevels(const std::string& dir, std::vector<LevelEntry>& out, std::string& error);
// The levels of the running game, read once; a broken file is logged and skipped.
const std::vector<LevelEntry>& Levels();
// The setting of each of those levels, in order.
std::vector<LevelSetting> LevelSettings();

// Builds the course of one level under one root object (named "Level <n>"), with its fail
// zones, obstacles, decorations and finish pad (trigger tagged "FinishPoint").
ty::GameObject& BuildLevelCourse(ty::Scene& scene, const LevelEntry& level, int index);
// The same in two steps, for a course built when first shown: the root "Level <n>" (inactive)
// holding only its "StartPoint", then the rest of the course into that root (which keeps its
// active flag).
ty::GameObject& CreateLevelRoot(ty::Scene& scene, const LevelEntry& level, int index);
void BuildLevelCourseInto(ty::GameObject& root, const LevelEntry& level);

}  // namespace content
