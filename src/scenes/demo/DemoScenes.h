#pragma once
// A small stand-in scene set so the program and scenarios have something to run until the
// game's own boot, menu and level scenes exist: a boot scene that waits a second in a routine
// and then loads the yard scene asynchronously, and a yard with one counter component.
namespace ty { class Scene; }

namespace scenes::demo {

void BuildBootScene(ty::Scene& scene);
void BuildYardScene(ty::Scene& scene);

}  // namespace scenes::demo
