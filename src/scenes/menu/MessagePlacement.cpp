/*
 * Switches the pop-up between two anchored offsets by polling, each late update, whether the
 * referenced object is active in the hierarchy; enabling applies the same rule at once.
 */
#include "scenes/menu/MessagePlacement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/ui/RectTransform.h"

void MessagePlacement::OnEnable() { LateUpdate(); }

void MessagePlacement::LateUpdate() {
    const ty::GameObject* levels = levelSelection.TryGet();
    // A null reference and an inactive parent both give `elsewhere`.
    const glm::vec2 at = levels && levels->activeInHierarchy() ? overLevels : elsewhere;
    auto& rt = ty::RectTransform::Of(gameObject());
    if (rt.anchoredPosition != at) rt.anchoredPosition = at;
}

TY_REFLECT(MessagePlacement) {
    r.Field("levelSelection", &MessagePlacement::levelSelection);
    r.Field("overLevels", &MessagePlacement::overLevels);
    r.Field("elsewhere", &MessagePlacement::elsewhere);
}
