#pragma once
// Finding the level's parts the HUD helpers follow: the truck being driven and the finish pad of
// the level on show. Null when the controller's lists do not hold them.
class GameManager;
namespace ty { class GameObject; }

namespace scenes::level {

ty::GameObject* DrivenTruck(GameManager& gm);
ty::GameObject* FinishPad(GameManager& gm);

}  // namespace scenes::level
