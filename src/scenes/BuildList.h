#pragma once
// The game's build list: which scene each build index builds.
#include "scenes/SceneIndex.h"

namespace scenes {

// Registers the game's scenes in the engine's build list.
void RegisterBuildList();

}  // namespace scenes
