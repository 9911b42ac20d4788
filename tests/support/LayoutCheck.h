#pragma once
// Checks a built UI the way a player sees it at one window size: every visible control and label
// lies on screen, and no two of them overlap unless one belongs to the other (a caption on its
// button, a label on its card). What a panel drawn above covers is not visible and not checked.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace tytest {

struct LayoutElement {
    ty::GameObject* go;
    ty::UiRect rect;
};

inline bool IsAncestorOrSelf(const ty::GameObject& a, const ty::GameObject& b) {
    for (const ty::Transform* t = &b.transform(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

// Nothing unrelated is drawn above the element's centre (its own control or card may be).
inline bool VisibleOnTop(ty::GameObject& go) {
    const glm::vec2 c = ty::RectTransform::ScreenRectOf(go).center();
    for (const ty::RaycastResult& hit : ty::UiModule::Current()->RaycastAll(c)) {
        if (IsAncestorOrSelf(*hit.gameObject, go) || IsAncestorOrSelf(go, *hit.gameObject)) return true;
        return false;  // the topmost target is something else: covered
    }
    return true;
}

// Visible labels and controls, plus `extra` objects (frames, cards) that must stay clear too.
inline std::vector<LayoutElement> VisibleElements(const std::vector<ty::GameObject*>& extra = {}) {
    std::vector<LayoutElement> out;
    auto add = [&](ty::GameObject& go) {
        if (!go.activeInHierarchy() || !VisibleOnTop(go)) return;
        for (const LayoutElement& e : out)
            if (e.go == &go) return;
        out.push_back({&go, ty::RectTransform::ScreenRectOf(go)});
    };
    for (ty::Text* t : ty::FindObjectsOfType<ty::Text>())
        // A drop shadow is part of the label it doubles.
        if (t->enabled() && !t->text.empty() && t->color.a > 0.05f && !t->gameObject().name().ends_with("Shadow"))
            add(t->gameObject());
    for (ty::Selectable* s : ty::FindObjectsOfType<ty::Selectable>())
        if (s->enabled()) add(s->gameObject());
    for (ty::GameObject* go : extra)
        if (go) add(*go);
    return out;
}

// Failures as text, one a line; empty when the layout holds.
inline std::string LayoutProblems(const std::vector<ty::GameObject*>& extra = {}) {
    const float w = static_cast<float>(ty::Input::screenWidth()), h = static_cast<float>(ty::Input::screenHeight());
    std::string problems;
    const std::vector<LayoutElement> all = VisibleElements(extra);
    for (const LayoutElement& e : all)
        if (e.rect.min.x < -0.5f || e.rect.min.y < -0.5f || e.rect.max.x > w + 0.5f || e.rect.max.y > h + 0.5f)
            problems += e.go->name() + " leaves the screen\n";
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const LayoutElement& a = all[i];
            const LayoutElement& b = all[j];
            if (IsAncestorOrSelf(*a.go, *b.go) || IsAncestorOrSelf(*b.go, *a.go)) continue;
            // Two parts of one control (a caption and a glyph of the same button).
            const ty::Selectable* ca = ty::UiModule::HandlerOf(*a.go);
            if (ca && ca == ty::UiModule::HandlerOf(*b.go)) continue;
            const glm::vec2 lo = glm::max(a.rect.min, b.rect.min), hi = glm::min(a.rect.max, b.rect.max);
            if (hi.x - lo.x > 1.0f && hi.y - lo.y > 1.0f)
                problems += a.go->name() + " overlaps " + b.go->name() + "\n";
        }
    return problems;
}

}  // namespace tytest
