#include "scenes/LevelEntry.h"

#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/PrefKeys.h"
#include "scenes/SceneIndex.h"

namespace scenes {

void EnterLevelDirectly(int level) {
    keys::Write(keys::kCurrentLevel, level);
    ty::SceneManager::LoadSceneAsync(kLevelSceneIndex);
}

}  // namespace scenes
