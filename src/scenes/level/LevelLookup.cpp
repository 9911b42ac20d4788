/*
 * Turns the game manager's current truck and level numbers into the matching object or a night
 * flag, answering null or false when the number falls outside its list.
 */
#include "scenes/level/LevelLookup.h"

#include <string>

#include "level_play/GameManager.h"
#include "platform/core/GameObject.h"

namespace scenes::level {

namespace {

// Depth-first in child order, starting with the root itself, so the first of several tagged
// objects wins.
ty::GameObject* FindTagged(ty::GameObject& root, const std::string& tag) {
    if (root.CompareTag(tag)) return &root;
    for (ty::Transform* c : root.transform().children())
        if (ty::GameObject* g = FindTagged(c->gameObject(), tag)) return g;
    return nullptr;
}

}  // namespace

ty::GameObject* DrivenTruck(GameManager& gm) {
    const int n = gm.currentTruckIndex;
    return n >= 0 && static_cast<size_t>(n) < gm.allTrucks.size() ? gm.allTrucks[static_cast<size_t>(n)].TryGet()
                                                                   : nullptr;
}

ty::GameObject* FinishPad(GameManager& gm) {
    const int n = gm.currentLevelNumber;
    ty::GameObject* level =
        n >= 0 && static_cast<size_t>(n) < gm.AllLevels.size() ? gm.AllLevels[static_cast<size_t>(n)].TryGet() : nullptr;
    // Searching from the current level's object keeps a sibling level's pad from being returned.
    return level ? FindTagged(*level, "FinishPoint") : nullptr;
}

bool IsNightLevel(const std::vector<content::LevelSetting>& settings) {
    if (!GameManager::Instance) return false;
    const int level = GameManager::Instance->currentLevelNumber;
    // With three settings, levels 0 to 2 are looked up; 3 or -1 gives false before the list is
    // indexed.
    return level >= 0 && static_cast<size_t>(level) < settings.size() &&
           settings[static_cast<size_t>(level)] == content::LevelSetting::Night;
}

}  // namespace scenes::level
