#include "scenes/BuildList.h"

#include "platform/core/Scene.h"
#include "scenes/LevelScene.h"
#include "scenes/demo/DemoScenes.h"

namespace scenes {

void RegisterBuildList() {
    ty::SceneManager::SetBuildScene(0, "Boot", demo::BuildBootScene);
    ty::SceneManager::SetBuildScene(1, "Yard", demo::BuildYardScene);
    ty::SceneManager::SetBuildScene(kLevelSceneIndex, "Level", BuildLevelScene);
}

}  // namespace scenes
