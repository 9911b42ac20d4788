#include "scenes/level/LevelLookup.h"

#include "level_play/GameManager.h"

namespace scenes::level {

bool IsNightLevel(const std::vector<content::LevelSetting>& settings) {
    if (!GameManager::Instance) return false;
    const int level = GameManager::Instance->currentLevelNumber;
    return level >= 0 && static_cast<size_t>(level) < settings.size() &&
           settings[static_cast<size_t>(level)] == content::LevelSetting::Night;
}

}  // namespace scenes::level
