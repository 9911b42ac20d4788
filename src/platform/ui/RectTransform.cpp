/*
 * Finds an element's rectangle by recursing up to the nearest enabled root canvas, then applying
 * anchors and local scales on the way back down. Nothing is cached, so each query walks the
 * ancestors again and sees their current state. Local scales gather in a separate map instead of
 * changing the rectangle: ScreenRectOf applies that map, while rectSize leaves it out.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/Canvas.h"

namespace ty {

namespace {

// An element's rectangle in its own frame, and the map from that frame to screen pixels
// (screen = offset + scale * local). Local scales of the chain make the map non-trivial.
struct Frame {
    UiRect rect;
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    float canvasScale = 1.0f;

    glm::vec2 ToScreen(glm::vec2 p) const { return offset + scale * p; }
};

std::optional<Frame> FrameOf(const GameObject& go) {
    for (Canvas* c : go.GetComponents<Canvas>())
        if (c->enabled() && c->isRootCanvas()) {
            Frame f;
            f.rect = c->screenRect();
            f.canvasScale = c->scaleFactor();
            return f;
        }
    Transform* parent = go.transform().parent();
    if (!parent) return std::nullopt;
    std::optional<Frame> pf = FrameOf(parent->gameObject());
    if (!pf) return std::nullopt;

    Frame f = *pf;
    glm::vec2 pivot(0.5f);
    if (auto* rt = go.GetComponent<RectTransform>()) {
        const UiRect& pr = pf->rect;
        glm::vec2 aMin = pr.min + pr.size() * rt->anchorMin;
        glm::vec2 aMax = pr.min + pr.size() * rt->anchorMax;
        glm::vec2 size = rt->sizeDelta * pf->canvasScale;
        // On one axis, with a parent from 0 to 200, both anchors and the pivot at 0.5, sizeDelta
        // 100, position 10 and canvas scale 1: the anchors meet at 100, offsetMin is 10 - 50 =
        // -40, and the element spans 60 to 160.
        glm::vec2 offsetMin = rt->anchoredPosition * pf->canvasScale - size * rt->pivot;
        f.rect.min = aMin + offsetMin;
        f.rect.max = aMax + offsetMin + size;
        pivot = rt->pivot;
    }
    // The element's own scale works around its pivot and carries over to its children.
    glm::vec3 ls3 = go.transform().localScale();
    glm::vec2 ls(ls3.x, ls3.y);
    if (ls != glm::vec2(1.0f)) {
        glm::vec2 pp = f.rect.min + f.rect.size() * pivot;
        // Keeps the pivot at the same screen point under the new scale. With an identity parent
        // map, pivot 100 and scale 2, the offset is -100: 100 still maps to 100, while 60 maps to
        // 20.
        f.offset = pf->offset + pf->scale * pp * (glm::vec2(1.0f) - ls);
        f.scale = pf->scale * ls;
    }
    return f;
}

}  // namespace

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

Canvas* RectTransform::canvas() const { return Canvas::RootOf(gameObject()); }

UiRect RectTransform::ScreenRectOf(const GameObject& go) {
    std::optional<Frame> f = FrameOf(go);
    if (!f) return UiRect{};
    glm::vec2 a = f->ToScreen(f->rect.min);
    glm::vec2 b = f->ToScreen(f->rect.max);
    // A negative local scale swaps the corners, so they are sorted again.
    return UiRect{glm::min(a, b), glm::max(a, b)};
}

glm::vec2 RectTransform::TurnedCentreOf(const GameObject& go) {
    glm::vec2 c = ScreenRectOf(go).center();
    // Goes from the object outwards. ScreenRectOf ignores rotation, so each pivot is an unturned
    // one, and an outer turn must act on a centre the inner turns have already moved.
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const glm::vec3 right = t->localRotation() * glm::vec3(1, 0, 0);
        const float angle = std::atan2(right.y, right.x);
        if (angle == 0.0f) continue;
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;  // the canvas root and plain objects do not turn the UI
        const UiRect r = ScreenRectOf(t->gameObject());
        const glm::vec2 pivot = r.min + r.size() * rt->pivot;
        const glm::vec2 d = c - pivot;
        const float cs = std::cos(angle), sn = std::sin(angle);
        c = pivot + glm::vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
    }
    return c;
}

UiRect RectTransform::screenRect() const { return ScreenRectOf(gameObject()); }

glm::vec2 RectTransform::rectSize() const {
    std::optional<Frame> f = FrameOf(gameObject());
    // Without a canvas, or with a zero canvas scale to divide by, sizeDelta is the fallback; it
    // equals the size only when the anchors coincide.
    if (!f || f->canvasScale == 0.0f) return sizeDelta;
    return f->rect.size() / f->canvasScale;
}

void RectTransform::SetScreenCenter(glm::vec2 p) {
    Transform* parent = transform().parent();
    if (!parent) return;
    std::optional<Frame> pf = FrameOf(parent->gameObject());
    if (!pf) return;
    // The parent's scale is used because the element's own scale leaves its pivot in place. Canvas
    // scale 2 and parent scale 1.5 give 3 pixels per unit, so a 30 pixel gap moves
    // anchoredPosition by 10.
    glm::vec2 perUnit = pf->scale * pf->canvasScale;  // screen pixels per anchoredPosition unit
    if (perUnit.x == 0.0f || perUnit.y == 0.0f) return;
    anchoredPosition += (p - GetScreenCenter()) / perUnit;
}

RectTransform& RectTransform::Of(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return go.AddComponent<RectTransform>();
}

}  // namespace ty
