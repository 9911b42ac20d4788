#pragma once
// Build index 1: the main menu with its panels, the garage showroom and its carousel, mode and
// level selection.
namespace ty {
class Scene;
}

namespace scenes {

void BuildMenuScene(ty::Scene& scene);

}  // namespace scenes
