#pragma once
// Finding the level's parts the HUD helpers follow: the truck being driven and the finish pad of
// the level on show. Null when the controller's lists do not hold them. And whether the level on
// show is a night level by the levels' settings (a level past the list is day).
#include <vector>

#include "scenes/content/LevelSetting.h"

class GameManager;
namespace ty { class GameObject; }

namespace scenes::level {

ty::GameObject* DrivenTruck(GameManager& gm);
ty::GameObject* FinishPad(GameManager& gm);
bool IsNightLevel(const std::vector<content::LevelSetting>& settings);

}  // namespace scenes::level
