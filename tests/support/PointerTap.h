#pragma once
// A finger pressing at a screen point and lifting again, with a frame run after each.
#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace tytest {

template <class StepFn>
void TapAt(glm::vec2 p, StepFn&& step) {
    ty::InputEvent down{ty::InputEvent::Type::PointerDown};
    down.position = p;
    ty::Input::Push(down);
    step();
    ty::InputEvent up{ty::InputEvent::Type::PointerUp};
    up.position = p;
    ty::Input::Push(up);
    step();
}

}  // namespace tytest
