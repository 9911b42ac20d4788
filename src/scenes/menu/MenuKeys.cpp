/*
 * Connects keyboard and gamepad to the menu. AddMenuKeys puts a focus navigator on the canvas,
 * tells it which controls to prefer, and routes its back event to MenuBack, which looks at the
 * open panels and calls the matching MainMenu method. The callbacks hold references that are
 * checked on each call, so they do nothing once the menu is gone.
 */
#include "scenes/menu/MenuKeys.h"

#include <algorithm>
#include <string>

#include "frontend/MainMenu.h"
#include "platform/ui/Button.h"
#include "progress/LevelManager.h"
#include "progress/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Selectable.h"
#include "scenes/ui/Palette.h"

namespace scenes::menu {

namespace {

// An unset or destroyed panel counts as closed, and so does one whose parent is inactive.
bool Open(const ty::Ref<ty::GameObject>& panel) {
    const ty::GameObject* p = panel.TryGet();
    return p && p->activeInHierarchy();
}

// Depth first, the object itself before its children. A matching name without a Selectable does
// not end the search, which goes on below it; null means nothing matched.
ty::Selectable* FindControl(ty::Transform& t, const std::string& name) {
    if (t.gameObject().name() == name)
        if (auto* s = t.gameObject().GetComponent<ty::Selectable>()) return s;
    for (ty::Transform* c : t.children())
        if (ty::Selectable* s = FindControl(*c, name)) return s;
    return nullptr;
}

}  // namespace

void MenuBack(MainMenu& menu) {
    // Dialogs are tested before screens because a dialog can be open over a screen, and one press
    // must close only the dialog.
    if (Open(menu.loadingPanel)) return;
    if (Open(menu.QuitePanel)) return menu.No();
    if (Open(menu.privacyPolicyPanel)) return menu.HidePrivacyPolicyPanel();
    if (Open(menu.RateusPanel)) return menu.HideRateusPanel();
    if (Open(menu.SettingsPanel)) return menu.HideSettingsPanel();
    if (Open(menu.levelSelectionPanel)) return menu.HideLevelSelectionPanel();
    if (Open(menu.modeSelectionPanel)) return menu.HideModeSelection();
    if (Open(menu.truckselectionPanel)) return menu.HideTruckSelection();
    menu.Quit();
}

void AddMenuKeys(ty::GameObject& canvas, MainMenu& menu) {
    auto& nav = canvas.AddComponent<ty::FocusNavigator>();
    nav.ringColor = ui::color::kAccent;
    // Where the focus lands first on each screen: the safe answer, the main action.
    for (const char* name : {"NoButton", "PlayButton", "equipButtonImg", "CareerButton"})
        if (ty::Selectable* s = FindControl(canvas.transform(), name)) nav.preferred.push_back(*s);
    // Level selection opens on the newest level open to play, the one a player came for.
    nav.firstFocus = [ref = ty::Ref<MainMenu>(menu)]() -> ty::Selectable* {
        const MainMenu* m = ref.TryGet();
        const LevelManager* levels = LevelManager::instance.TryGet();
        // Null means there is no special choice to offer, as on screens other than level
        // selection.
        if (!m || !levels || !Open(m->levelSelectionPanel) || levels->LevelButtons.empty()) return nullptr;
        const int last = static_cast<int>(levels->LevelButtons.size()) - 1;
        // The stored value serves as a zero-based index: 3 picks the fourth button. The clamp
        // covers a value past the end, so 25 with 20 buttons picks index 19.
        const int newest = std::clamp(keys::Read(keys::kUnlockedLevels), 0, last);
        return levels->LevelButtons[static_cast<size_t>(newest)].TryGet();
    };
    nav.onBack.AddListener([ref = ty::Ref<MainMenu>(menu)] {
        if (MainMenu* m = ref.TryGet()) MenuBack(*m);
    });
}

}  // namespace scenes::menu
