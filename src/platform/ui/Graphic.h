#pragma once
// Base of every visible UI element (images, text). A graphic is hit by pointer raycasts when
// raycastTarget is set, it is enabled and its object is active in the hierarchy.
//
// What the renderer reads: screenRect(), drawColor() (colour times the tint of the control that
// uses it), and the concrete type's own fields.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace ty {

class Canvas;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    UiRect screenRect() const;
    Canvas* canvas() const;
    // Whether a pointer at `p` hits this graphic (enabled, active, raycast target, inside).
    virtual bool Raycast(glm::vec2 p) const;

    // Set by the Selectable that uses this graphic as its target (pressed / disabled looks).
    void SetTint(const glm::vec4& t) { tint_ = t; }
    const glm::vec4& tint() const { return tint_; }
    glm::vec4 drawColor() const { return color * tint_; }

private:
    glm::vec4 tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace ty
