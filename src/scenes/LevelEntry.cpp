/*
 * Stores the level choice before asking for the level scene, so it is set when that loads.
 */
#include "scenes/LevelEntry.h"

#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/Progress.h"
#include "scenes/SceneIndex.h"

namespace scenes {

void EnterLevelDirectly(int level) {
    progress::Progress::ChooseLevel(level);
    ty::SceneManager::LoadSceneAsync(kLevelSceneIndex);
}

}  // namespace scenes
