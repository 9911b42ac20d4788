#pragma once
// What the scenario runner needs to know of UI widgets: a label's text, a control's interactable
// state, and where to press a control (refusing inactive, non-interactable or covered ones).
#include <string>

#include <glm/glm.hpp>

namespace ty { class GameObject; }

namespace app {

// False when the object carries no text label.
bool ScenarioLabelText(ty::GameObject& go, std::string& out);
// False when the object carries no control.
bool ScenarioInteractable(ty::GameObject& go, bool& out);
// The screen point a finger would press; false with `why` when the control cannot be tapped.
bool ScenarioTapPoint(ty::GameObject& go, glm::vec2& out, std::string& why);

}  // namespace app
