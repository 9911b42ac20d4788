/*
 * Looks up a graphic's rectangle and root canvas from its object on each call, so hit tests use
 * the current layout.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ty {

UiRect Graphic::screenRect() const { return RectTransform::ScreenRectOf(gameObject()); }

Canvas* Graphic::canvas() const { return Canvas::RootOf(gameObject()); }

bool Graphic::Raycast(glm::vec2 p) const {
    return raycastTarget && isActiveAndEnabled() && screenRect().Contains(p);
}

}  // namespace ty
