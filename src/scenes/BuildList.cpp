#include "scenes/BuildList.h"

#include "platform/core/Scene.h"
#include "scenes/BootScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"

namespace scenes {

void RegisterBuildList() {
    ty::SceneManager::SetBuildScene(0, "Boot", BuildBootScene);
    ty::SceneManager::SetBuildScene(1, "Menu", BuildMenuScene);
    ty::SceneManager::SetBuildScene(kLevelSceneIndex, "Level", BuildLevelScene);
}

}  // namespace scenes
