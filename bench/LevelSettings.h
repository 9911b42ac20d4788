#pragma once
// The settings of a benchmark that plays one level as a player would: the game's settings file,
// then straight into the level (1-based) with no interstitial ad over the road.
#include <string>
#include <utility>

#include "app/Runtime.h"
#include "platform/core/Settings.h"

namespace bench {

inline bool SettingsForLevel(int level, std::string& error) {
    if (!ty::Settings::LoadFile(app::FindAssetsDir() + "/settings.json", error)) return false;
    const std::pair<const char*, std::string> settings[] = {
        {"start_level", std::to_string(level - 1)}, {"test_level", std::to_string(level - 1)}, {"ads", "manual"}};
    for (const auto& [name, value] : settings)
        if (!ty::Settings::Override(name, value, error)) return false;
    return true;
}

}  // namespace bench
