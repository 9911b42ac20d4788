#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom left, y up).
#include <glm/glm.hpp>

namespace ty {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a tap on the border of a control still hits it.
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace ty
