#pragma once
// Entering the level scene without the menu (the build setting "start_level", `--level N`).
namespace scenes {

// Writes `level` under "currentlevel" and loads the level scene (build index 2).
void EnterLevelDirectly(int level);

}  // namespace scenes
