#pragma once
// The level scene (build index 2): every level of the game and every truck of the catalogue, the
// driving cameras and rigs, the HUD and the level's screens, the tutorial, wired to GameManager.
//
// With the build setting "test_courses" (scenario: `setting test-courses true`) the levels are
// three short designer courses instead of the game's: 0 a straight run to the finish pad, 1 three
// knockable cones in the lane before the pad, 2 a single cone ahead with the pad off to the side.
// They make outcome checks drivable with a few key presses. The settings "test_level" N and
// "test_truck" T switch the level controller's test-level mode on: level N with truck T is
// played whatever the save holds.
#include <string>

#include "scenes/BuildList.h"  // kLevelSceneIndex

namespace ty {
class Scene;
}

namespace scenes {

void BuildLevelScene(ty::Scene& scene);
// How many levels the scene holds with the settings as they are: the test courses' three with
// "test_courses", else the game's levels in `assetsDir`. False (with `error`) when the levels
// cannot be read.
bool PlayableLevelCount(const std::string& assetsDir, int& count, std::string& error);

}  // namespace scenes
