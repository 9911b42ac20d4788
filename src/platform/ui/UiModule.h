#pragma once
// The UI's part of the frame loop (the "event system"): at the UI phase it refreshes the
// controls' looks (tints, slider and scrollbar handles), then dispatches each touch of this
// frame's input to the controls (see Selectable.h for the event rules).
//
// Order, back to front: camera-drawn canvases, then overlays; within each, by sortingOrder, ties
// by scene and creation order; inside a canvas, depth first in hierarchy order, so a parent
// draws below its children and a later sibling above an earlier one. Raycasts read the same
// order front to back.
//
// Pointers returned here are valid until the frame's destroy flush; do not keep them.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/UiRect.h"

namespace ty {

class Canvas;
class Graphic;
class Selectable;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// One graphic to draw, in back-to-front order.
struct UiDrawItem {
    Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;
    UiRect rect;
    glm::vec4 color{1.0f};  // colour with the control tint applied
};

class UiModule : public EngineModule {
public:
    UiModule();
    ~UiModule() override;
    const char* ModuleName() const override { return "ui"; }
    ModuleStage Stage() const override { return ModuleStage::Ui; }
    void UiEvents() override;

    // The UI module of the current engine, or nullptr.
    static UiModule* Current();

    // Root canvases (active and enabled), back to front.
    std::vector<Canvas*> SortedCanvases() const;
    // Every drawable graphic (active and enabled, inside a root canvas), back to front.
    std::vector<UiDrawItem> CollectDrawList() const;
    // Raycast-target graphics under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
    bool IsPointerOverUI(glm::vec2 screenPoint) const;
    // The control that receives a pointer landing on this object: its own Selectable or that
    // of its nearest ancestor (active and enabled); nullptr when none.
    static Selectable* HandlerOf(GameObject& go);

    // --- for the scenario runner (tap TARGET, hold TARGET S) ---
    static glm::vec2 ScreenCenterOf(const GameObject& go);
    // Whether a press at the object's centre would reach its control; `why` tells what stops it
    // ("is inactive", "is not interactable", "is covered by Panel", ...).
    bool CanTap(GameObject& go, std::string& why) const;

    // The control a finger is holding, or nullptr.
    Selectable* PressedBy(int fingerId) const;

    // Re-apply control looks (tints, handle positions) now; UiEvents does this every frame.
    void UpdateLayout();

private:
    void DispatchPointers();
    std::map<int, Ref<Selectable>> pressed_;
    std::map<int, glm::vec2> pressPositions_;
};

}  // namespace ty
