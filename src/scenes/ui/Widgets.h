#pragma once
// The game's own widgets on top of the widget kit (platform/ui/WidgetKit.h): the front end's
// slider and its card-style dialogs, in the game's palette. The kit's builders are reached
// through this namespace too.
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/WidgetKit.h"
#include "scenes/ui/Palette.h"

namespace ty {
class GameObject;
class Slider;
}  // namespace ty

namespace scenes::ui {

using namespace ty::ui;

// A centred horizontal slider 0..1 with a track, a fill and a round handle.
ty::Slider& MakeSlider(ty::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                       glm::vec4 fillColour, float value);

// A dialog: a full-screen shade (blocks what is behind it) holding a card with a header strip
// and a title. Returns the shade (the panel object); the card is its first child.
ty::GameObject& Dialog(ty::GameObject& parent, const std::string& name, const std::string& title, glm::vec2 size);
ty::GameObject& CardOf(ty::GameObject& dialog);

}  // namespace scenes::ui
