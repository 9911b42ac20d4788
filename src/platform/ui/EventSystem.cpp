/*
 * Forwards UI hit tests to the current UI module, with an empty or false answer when there is
 * none.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"

namespace ty {

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 p) {
    UiModule* ui = UiModule::Current();
    return ui ? ui->RaycastAll(p) : std::vector<RaycastResult>{};
}

bool EventSystem::IsPointerOverUI(glm::vec2 p) {
    UiModule* ui = UiModule::Current();
    return ui && ui->IsPointerOverUI(p);
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    // A finger id missing from the current touches counts as not over the UI.
    for (const Touch& t : Input::touches())
        if (t.fingerId == fingerId) return IsPointerOverUI(t.position);
    return false;
}

}  // namespace ty
