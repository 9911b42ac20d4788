/*
 * Ties each build index to a scene name and builder function, so this must run before any scene is
 * loaded by index.
 */
#include "scenes/BuildList.h"

#include "platform/core/Scene.h"
#include "scenes/BootScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"

namespace scenes {

void RegisterBuildList() {
    ty::SceneManager::SetBuildScene(kBootSceneIndex, "Boot", BuildBootScene);
    ty::SceneManager::SetBuildScene(kMenuSceneIndex, "Menu", BuildMenuScene);
    ty::SceneManager::SetBuildScene(kLevelSceneIndex, "Level", BuildLevelScene);
}

}  // namespace scenes
