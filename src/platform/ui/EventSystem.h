#pragma once
// Static access to the UI raycast for game code (orbit camera input asks whether a finger is on
// a HUD control). Answers "nothing" when no UI module runs.
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiModule.h"

namespace ty {

class EventSystem {
public:
    static std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    static bool IsPointerOverUI(glm::vec2 screenPoint);
    // Whether the touch with this finger id (mouse: 0) is over a UI element this frame.
    static bool IsPointerOverGameObject(int fingerId = 0);
};

}  // namespace ty
