#pragma once
// Where each control of the driving HUD stands, as data: its anchor on the screen, its centre's
// offset from that anchor and its size, in reference pixels (1280x720, scaled with the screen).
// The HUD is built from this table and the layout test reads it; a control's own parts are laid
// out inside it by the builder.
#include <span>
#include <string_view>

#include <glm/vec2.hpp>

namespace scenes::level {

struct HudPlace {
    const char* control;  // the object's name
    glm::vec2 anchor;
    glm::vec2 position;
    glm::vec2 size;
};

std::span<const HudPlace> HudLayout();
// The row of a control; a name without one is a builder's typo (std::out_of_range).
const HudPlace& Place(std::string_view control);

}  // namespace scenes::level
