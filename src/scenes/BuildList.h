#pragma once

namespace scenes {

// Registers the game's scenes in the engine's build list (0 boot, 1 menu, 2 level).
void RegisterBuildList();

}  // namespace scenes
