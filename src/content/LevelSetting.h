#pragma once
// The four settings a level can stand in. Each has its own ground, sky, light and props; the
// level file names it in its "setting" field (docs/levels.md).
#include <optional>
#include <string_view>

namespace content {

enum class LevelSetting { Yard, Port, City, Night };

// "yard", "port", "city", "night".
std::string_view SettingName(LevelSetting s);
std::optional<LevelSetting> SettingFromName(std::string_view name);

}  // namespace content
