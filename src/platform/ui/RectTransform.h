#pragma once
// The layout of one UI element relative to its parent element's rectangle, in the usual anchor
// model: anchorMin/anchorMax pick a region of the parent rectangle (0..1 each axis);
// anchoredPosition places the pivot relative to the anchor reference point, sizeDelta adds to the
// anchored region's size. Values are in canvas reference units; screenRect() is in pixels.
//
// The element's Transform localScale (x, y) scales it and its children around its pivot. An
// object under a canvas without a RectTransform fills its parent's rectangle.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace ty {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Convenience setters for the common cases.
    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min; anchorMax = max; }
    // Fill the parent rectangle (anchors 0..1, no offsets).
    void Stretch();

    // The root canvas this element belongs to, or nullptr when it is not under one.
    Canvas* canvas() const;
    // Rectangle on screen in pixels, after anchors, reference scaling and local scales.
    UiRect screenRect() const;
    glm::vec2 GetScreenCenter() const { return screenRect().center(); }
    // Moves the element (through anchoredPosition) so that its centre lands on `p`.
    void SetScreenCenter(glm::vec2 p);
    bool Contains(glm::vec2 screenPoint) const { return screenRect().Contains(screenPoint); }
    // Size of the element in canvas units (the rectangle before scaling to pixels).
    glm::vec2 rectSize() const;

    // Screen rectangle of any object: its RectTransform's, or its parent's (filled), or the
    // whole screen for a root canvas. Empty at the origin when the object is under no canvas.
    static UiRect ScreenRectOf(const GameObject& go);
    // Where the object's centre is drawn: ScreenRectOf's centre turned by the rotation (about
    // the view axis) of the object and of each of its parents round that one's pivot, so the
    // parts of a turned group turn with it.
    static glm::vec2 TurnedCentreOf(const GameObject& go);
    // The RectTransform of an object, added when it has none.
    static RectTransform& Of(GameObject& go);
};

}  // namespace ty
