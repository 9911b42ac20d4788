#pragma once
// Whether the level on show is a night level by the levels' settings (a level past the list is
// day).
#include <vector>

#include "content/LevelSetting.h"

namespace scenes::level {

bool IsNightLevel(const std::vector<content::LevelSetting>& settings);

}  // namespace scenes::level
