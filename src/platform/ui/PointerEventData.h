#pragma once
// What a control learns about the pointer (finger) that acts on it.
#include <glm/glm.hpp>

namespace ty {

struct PointerEventData {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // now, screen pixels
    glm::vec2 pressPosition{0.0f};  // where the finger went down
    glm::vec2 delta{0.0f};          // movement since the last frame
};

}  // namespace ty
