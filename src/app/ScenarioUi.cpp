/*
 * Answers three questions about a GameObject: its label text, whether its control is interactable,
 * and where to tap it. The first two look on the object itself and then among its children, and
 * leave `out` alone when they find nothing.
 */
#include "app/ScenarioUi.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace app {

bool ScenarioLabelText(ty::GameObject& go, std::string& out) {
    // A button's caption usually sits on a child object.
    ty::Text* t = go.GetComponent<ty::Text>();
    if (!t) t = go.GetComponentInChildren<ty::Text>(true);
    if (!t) return false;
    out = t->text;
    return true;
}

bool ScenarioInteractable(ty::GameObject& go, bool& out) {
    ty::Selectable* s = go.GetComponent<ty::Selectable>();
    if (!s) s = go.GetComponentInChildren<ty::Selectable>(true);
    if (!s) return false;
    out = s->interactable();
    return true;
}

bool ScenarioTapPoint(ty::GameObject& go, glm::vec2& out, std::string& why) {
    ty::UiModule* ui = ty::UiModule::Current();
    if (!ui) {
        why = "no UI module is running";
        return false;
    }
    if (!ui->CanTap(go, why)) {
        // CanTap's reason is joined on after the object's name, so it should read as the rest of a
        // sentence.
        why = go.name() + " " + why;
        return false;
    }
    out = ty::UiModule::ScreenCenterOf(go);
    return true;
}

}  // namespace app
