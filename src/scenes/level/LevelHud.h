#pragma once
// The level scene's UI: the driving HUD (pedals, steering of the three schemes, gear selector,
// engine button, camera and zoom controls, scheme buttons, pause, lives, level number, rear-view
// frame, tutorial overlay and ring), the pause, fail and complete screens, the message box and
// the loading screen, all wired to the level controller's fields and operations.
//
// The HUD's sibling order is part of the design: the gas pedal is child 9 and the engine (start)
// button child 10 of the HUD panel, the order the tutorial restores.
namespace ty {
class GameObject;
class Scene;
}  // namespace ty

class GameManager;
class LevelSceneLinks;
class TutorialScript;

namespace scenes::level {

inline constexpr int kGasPedalPlace = 9;
inline constexpr int kStartButtonPlace = 10;

// Builds the canvas and everything on it; sets every UI field of `gm`, the tutorial's controls
// and the links' wheel area.
void BuildLevelUi(ty::Scene& scene, GameManager& gm, TutorialScript& tutorial, LevelSceneLinks& links);

}  // namespace scenes::level
