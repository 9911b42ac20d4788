// What the page hands the game (web build only): the tilt read from DeviceOrientation, turned
// into an accelerometer reading in multiples of g, screen-relative (index.html does the turning).
#include <emscripten/emscripten.h>

#include "platform/input/Input.h"

extern "C" EMSCRIPTEN_KEEPALIVE void ty_page_tilt(float x, float y, float z) {
    ty::InputEvent e;
    e.type = ty::InputEvent::Type::Accelerometer;
    e.vector = glm::vec3(x, y, z);
    ty::Input::Push(e);
}
