#pragma once
// The build indices of the game's scenes. A header of its own, so a scene can name another
// without reaching the build list that registers them all.

namespace scenes {

inline constexpr int kBootSceneIndex = 0;   // splash and services, loads the menu
inline constexpr int kMenuSceneIndex = 1;   // main menu, garage, level selection
inline constexpr int kLevelSceneIndex = 2;  // the level being played
// The menu loads the level as "active build index + 1" and the level goes home as "- 1".
static_assert(kLevelSceneIndex == kMenuSceneIndex + 1);

}  // namespace scenes
