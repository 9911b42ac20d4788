#pragma once
// Build index 0: the splash and the components kept across scene loads (coin service, ad
// placement hooks, ad manager).
namespace ty {
class Scene;
}

namespace scenes {

void BuildBootScene(ty::Scene& scene);

}  // namespace scenes
