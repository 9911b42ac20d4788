/*
 * Builds the demo's two scenes in code: one with the loader beside an object that outlives scene
 * loads, one with the counter and its sign.
 */
#include "scenes/demo/DemoScenes.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "scenes/demo/DemoBoot.h"
#include "scenes/demo/DemoCounter.h"

namespace scenes::demo {

void BuildBootScene(ty::Scene& scene) {
    ty::GameObject& services = scene.CreateObject("Services");
    ty::DontDestroyOnLoad(services);
    ty::GameObject& boot = scene.CreateObject("Boot");
    boot.AddComponent<DemoBoot>();
}

void BuildYardScene(ty::Scene& scene) {
    ty::GameObject& yard = scene.CreateObject("Yard");
    auto& counter = yard.AddComponent<DemoCounter>();
    ty::GameObject& sign = yard.CreateChild("sign");
    // ToggleSign works through this link, so it is set while the scene is built.
    counter.sign = &sign;
}

}  // namespace scenes::demo
