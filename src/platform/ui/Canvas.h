#pragma once
// The root of a UI tree: everything below it is laid out in its rectangle (the whole screen) and
// drawn either as an overlay above every camera or by a camera at a plane distance in front of
// it. Sizes below a canvas are given in reference-resolution units and scaled to the screen.
//
// Only a canvas with no enabled canvas above it is a root; a canvas nested inside another is
// laid out and ordered as an ordinary element of its parent.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UiRect.h"

namespace ty {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
// ScaleWithScreenSize blends width and height by matchWidthOrHeight; ExpandWithScreenSize
// scales so that the whole reference rectangle fits on the screen (the canvas grows the other
// way), for layouts placed from the centre that must not be cut off at any aspect ratio.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, ExpandWithScreenSize };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera that draws the canvas in ScreenSpaceCamera mode (a render camera component);
    // with no live camera the canvas is drawn as an overlay.
    Ref<Component> worldCamera;
    // Distance in scene units in front of worldCamera at which the canvas plane sits.
    float planeDistance = 100.0f;
    // Among canvases of the same mode, higher draws on top. Overlays are above camera canvases.
    int sortingOrder = 0;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // 0 matches the width, 1 the height; blended on a log scale.
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference unit at the current screen size.
    float scaleFactor() const;
    // The canvas covers the whole screen.
    UiRect screenRect() const;
    // True when drawn by a live camera rather than as an overlay.
    bool isDrawnByCamera() const;
    // True when no enabled canvas sits above this one in the hierarchy.
    bool isRootCanvas() const;

    // The root canvas above (or on) an object, or nullptr when it is under none.
    static Canvas* RootOf(const GameObject& go);
    // Scale factor for a given screen, as the reference-resolution scaler computes it.
    static float ComputeScaleFactor(CanvasScaleMode mode, glm::vec2 reference, float match,
                                    glm::vec2 screen);
};

}  // namespace ty
