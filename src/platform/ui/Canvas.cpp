/*
 * Works out a canvas's scale and rectangle from the current screen size, and finds root canvases
 * by walking up the parent chain. Nothing is cached, so each call reflects the present screen,
 * hierarchy and enabled flags.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/input/Input.h"

namespace ty {

float Canvas::ComputeScaleFactor(CanvasScaleMode mode, glm::vec2 reference, float match,
                                 glm::vec2 screen) {
    if (mode == CanvasScaleMode::ConstantPixelSize) return 1.0f;
    // Sizes of zero or less have no usable ratio or logarithm, so the scale falls back to 1.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    if (mode == CanvasScaleMode::ExpandWithScreenSize)
        return std::fmin(screen.x / reference.x, screen.y / reference.y);
    // Blending on a log scale makes a screen twice as wide and half as high come out at 1.
    float logW = std::log2(screen.x / reference.x);
    // With a 1280x720 reference, a 2560x720 screen gives logW 1 and logH 0; match 0.5 then yields
    // exp2(0.5), about 1.41.
    float logH = std::log2(screen.y / reference.y);
    float m = std::fmin(std::fmax(match, 0.0f), 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    return ComputeScaleFactor(scaleMode, referenceResolution, matchWidthOrHeight,
                              glm::vec2(static_cast<float>(Input::screenWidth()),
                                        static_cast<float>(Input::screenHeight())));
}

UiRect Canvas::screenRect() const {
    return UiRect{glm::vec2(0.0f), glm::vec2(static_cast<float>(Input::screenWidth()),
                                             static_cast<float>(Input::screenHeight()))};
}

bool Canvas::isDrawnByCamera() const {
    return renderMode == RenderMode::ScreenSpaceCamera && worldCamera.IsAlive();
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so this canvas's own enabled flag has no say.
    for (Transform* t = transform().parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

Canvas* Canvas::RootOf(const GameObject& go) {
    Canvas* found = nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->enabled()) {
                // Overwritten by each higher canvas, so the topmost enabled one remains; the break
                // leaves only this object's component loop.
                found = c;
                break;
            }
    return found;
}

}  // namespace ty
