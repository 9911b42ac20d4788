/*
 * Maps settings to their level-file names and back through one table, so both directions agree.
 */
#include "content/LevelSetting.h"

#include <array>
#include <utility>

namespace content {

namespace {
constexpr std::array<std::pair<LevelSetting, std::string_view>, 4> kNames{{
    {LevelSetting::Yard, "yard"},
    {LevelSetting::Port, "port"},
    {LevelSetting::City, "city"},
    {LevelSetting::Night, "night"},
}};
}  // namespace

std::string_view SettingName(LevelSetting s) {
    for (auto& [setting, name] : kNames)
        if (setting == s) return name;
    // Reached only by a value outside the table, such as a new setting not yet entered in kNames.
    return "yard";
}

std::optional<LevelSetting> SettingFromName(std::string_view name) {
    for (auto& [setting, n] : kNames)
        if (n == name) return setting;
    return std::nullopt;
}

}  // namespace content
