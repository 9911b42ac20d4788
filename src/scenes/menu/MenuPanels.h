#pragma once
// The menu's screens, built under one canvas: main panel, garage overlay, mode and level
// selection, the settings, rating, privacy-policy and quit dialogs, the loading screen and the
// message pop-up. Controls are bound to the components' operations by name.
#include <memory>
#include <vector>

#include "content/LevelSetting.h"

namespace ty {
class Button;
class GameObject;
class Slider;
class Sprite;
class Text;
}  // namespace ty

class GarageManager;
class LevelManager;
class MainMenu;
class Rate;
class SoundManager;

namespace scenes::menu {

struct MenuComponents {
    MainMenu* mainMenu = nullptr;
    SoundManager* sound = nullptr;
    Rate* rate = nullptr;
    LevelManager* levels = nullptr;
    GarageManager* garage = nullptr;
};

// Builds every screen under `canvas` and fills the components' scene references; one level
// button per entry of `levelSettings`, paged by setting.
void BuildMenuPanels(ty::GameObject& canvas, const MenuComponents& c,
                     const std::vector<content::LevelSetting>& levelSettings);

}  // namespace scenes::menu
