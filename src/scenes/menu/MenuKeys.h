#pragma once
// The menu without a pointer: the focus navigator on the menu's canvas (arrow keys, d-pad and
// stick move the focus, Enter and A press) and the back key (Escape, B) that closes what is open.
namespace ty { class GameObject; }
class MainMenu;

namespace scenes::menu {

// Escape or B: the topmost open dialog closes (the quit dialog answers NO), else the open screen
// goes back one step, and on the main panel the quit dialog opens. Nothing while loading.
void MenuBack(MainMenu& menu);

// Adds the navigator to the menu's canvas (built with its panels).
void AddMenuKeys(ty::GameObject& canvas, MainMenu& menu);

}  // namespace scenes::menu
