#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace ty {

namespace {

// Events of the queue are applied in order. An event that would undo, within one frame, what an
// earlier event of the same frame did for the same finger, key or button (a tap's down and up,
// a key's press and release) waits for the next frame, together with every later event of that
// finger, key or button, so each phase is seen for at least one frame.
struct State {
    std::mutex queueMutex;
    std::vector<InputEvent> queue;

    std::vector<Touch> touches;
    std::set<std::string> keysHeld, keysDown, keysUp;
    std::set<std::string> buttonsHeld, buttonsDown, buttonsUp;
    std::map<std::string, float> axes;
    glm::vec3 acceleration{0.0f};
    bool hasSensor = false;  // a real accelerometer reading has arrived
    bool blocked = false;    // see SetGameInputBlocked
    InputDevice lastDevice = InputDevice::Pointer;
    bool padLost = false;  // this frame
    int screenW = 1280;
    int screenH = 720;
};

State& S() {
    static State s;
    return s;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Gamepad axes by their controller index, when an event carries no name.
const char* AxisName(int axis) {
    static const char* names[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger",
                                  "righttrigger"};
    if (axis < 0 || axis >= 6) return nullptr;
    return names[axis];
}

Touch* FindTouch(State& s, int id) {
    for (Touch& t : s.touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool IsPointer(InputEvent::Type t) {
    return t == InputEvent::Type::PointerDown || t == InputEvent::Type::PointerMove ||
           t == InputEvent::Type::PointerUp;
}

// The identity an event's deferral is tracked under ("p3", "kspace", "ba").
std::string Channel(const InputEvent& e) {
    using T = InputEvent::Type;
    // Appended rather than "p" + ...: GCC 12 warns falsely (-Wrestrict) on a literal plus a
    // temporary string.
    std::string ch;
    if (IsPointer(e.type)) ch.append("p").append(std::to_string(e.id));
    else if (e.type == T::KeyDown || e.type == T::KeyUp) ch.append("k").append(Lower(e.key));
    else if (e.type == T::GamepadButtonDown || e.type == T::GamepadButtonUp) ch.append("b").append(Lower(e.key));
    return ch;
}

// Applies one event; false when it must wait for the next frame.
bool Apply(State& s, const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown: {
            Touch* t = FindTouch(s, e.id);
            if (t && t->phase == TouchPhase::Ended) return false;  // lifted this frame
            if (t) {  // a second down for a finger already down: treat as a move
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return true;
            }
            Touch n;
            n.fingerId = e.id;
            n.position = e.position;
            n.phase = TouchPhase::Began;
            s.touches.push_back(n);
            return true;
        }
        case T::PointerMove: {
            Touch* t = FindTouch(s, e.id);
            if (!t) return true;  // hover without a press: no touch
            if (t->phase == TouchPhase::Ended) return false;
            if (e.position != t->position) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            return true;
        }
        case T::PointerUp: {
            Touch* t = FindTouch(s, e.id);
            if (!t) return true;
            if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended) return false;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            return true;
        }
        case T::KeyDown: {
            std::string k = Lower(e.key);
            if (s.keysUp.count(k)) return false;
            if (s.keysHeld.insert(k).second) s.keysDown.insert(k);
            return true;
        }
        case T::KeyUp: {
            std::string k = Lower(e.key);
            if (s.keysDown.count(k)) return false;
            if (s.keysHeld.erase(k)) s.keysUp.insert(k);
            return true;
        }
        case T::GamepadButtonDown: {
            std::string b = Lower(e.key);
            if (s.buttonsUp.count(b)) return false;
            if (s.buttonsHeld.insert(b).second) s.buttonsDown.insert(b);
            return true;
        }
        case T::GamepadButtonUp: {
            std::string b = Lower(e.key);
            if (s.buttonsDown.count(b)) return false;
            if (s.buttonsHeld.erase(b)) s.buttonsUp.insert(b);
            return true;
        }
        case T::GamepadAxis: {
            std::string name = e.key.empty() ? std::string(AxisName(e.axis) ? AxisName(e.axis) : "")
                                             : Lower(e.key);
            if (!name.empty()) s.axes[name] = std::clamp(e.vector.x, -1.0f, 1.0f);
            return true;
        }
        case T::Accelerometer:
            s.acceleration = e.vector;
            s.hasSensor = true;
            return true;
        case T::ScreenSize:
            // The new size travels in position (width, height).
            Input::SetScreenSize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
            return true;
        case T::GamepadLost:
            s.padLost = s.padLost || s.lastDevice == InputDevice::Gamepad;
            for (const std::string& b : s.buttonsHeld) s.buttonsUp.insert(b);
            s.buttonsHeld.clear();
            s.axes.clear();
            return true;
    }
    return true;
}

// A deliberate use of a device (a press, a stick pushed well out) makes it the last one used.
void NoteDevice(State& s, const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::PointerDown: s.lastDevice = InputDevice::Pointer; break;
    case T::KeyDown: s.lastDevice = InputDevice::Keyboard; break;
    case T::GamepadButtonDown: s.lastDevice = InputDevice::Gamepad; break;
    case T::GamepadAxis:
        if (std::fabs(e.vector.x) > 0.5f) s.lastDevice = InputDevice::Gamepad;
        break;
    default: break;
    }
}

}  // namespace

InputDevice Input::lastDevice() { return S().lastDevice; }
bool Input::GamepadLostThisFrame() { return S().padLost; }

void Input::Push(const InputEvent& e) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.queue.push_back(e);
}

void Input::BeginFrame() {
    State& s = S();
    std::vector<InputEvent> events;
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        events.swap(s.queue);
    }

    // Last frame's ended touches go; the rest start the frame stationary.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    s.keysDown.clear();
    s.keysUp.clear();
    s.buttonsDown.clear();
    s.buttonsUp.clear();
    s.padLost = false;

    std::vector<InputEvent> deferred;
    std::set<std::string> blocked;
    for (const InputEvent& e : events) {
        std::string ch = Channel(e);
        if (!ch.empty() && blocked.count(ch)) {
            deferred.push_back(e);
            continue;
        }
        if (!Apply(s, e)) {
            deferred.push_back(e);
            if (!ch.empty()) blocked.insert(ch);
            continue;
        }
        NoteDevice(s, e);
    }
    if (!deferred.empty()) {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        // Deferred events come before anything pushed meanwhile.
        deferred.insert(deferred.end(), s.queue.begin(), s.queue.end());
        s.queue.swap(deferred);
    }
}

void Input::Reset() {
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.queue.clear();
    }
    s.touches.clear();
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.buttonsHeld.clear();
    s.buttonsDown.clear();
    s.buttonsUp.clear();
    s.axes.clear();
    s.acceleration = glm::vec3(0.0f);
    s.hasSensor = false;
    s.blocked = false;
    s.lastDevice = InputDevice::Pointer;
    s.padLost = false;
    s.screenW = 1280;
    s.screenH = 720;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

const Touch& Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) +
                                " with " + std::to_string(t.size()) + " touches");
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetKey(const std::string& name) { return !S().blocked && S().keysHeld.count(Lower(name)) > 0; }
bool Input::GetKeyDown(const std::string& name) { return !S().blocked && S().keysDown.count(Lower(name)) > 0; }
bool Input::GetKeyUp(const std::string& name) { return !S().blocked && S().keysUp.count(Lower(name)) > 0; }

glm::vec3 Input::acceleration() {
    const State& s = S();
    if (s.blocked) return glm::vec3(0.0f, 0.0f, -1.0f);
    if (s.hasSensor) return s.acceleration;
    float x = (GetKey("Right") ? 1.0f : 0.0f) - (GetKey("Left") ? 1.0f : 0.0f) + GetAxis("leftx");
    return glm::vec3(std::clamp(x, -1.0f, 1.0f), 0.0f, -1.0f);
}

float Input::GetAxis(const std::string& name) {
    if (S().blocked) return 0.0f;
    const auto& a = S().axes;
    auto it = a.find(Lower(name));
    return it == a.end() ? 0.0f : it->second;
}

bool Input::GetButton(const std::string& name) { return !S().blocked && S().buttonsHeld.count(Lower(name)) > 0; }
bool Input::GetButtonDown(const std::string& name) {
    return !S().blocked && S().buttonsDown.count(Lower(name)) > 0;
}

void Input::SetGameInputBlocked(bool blocked) { S().blocked = blocked; }
bool Input::gameInputBlocked() { return S().blocked; }
bool Input::BackPressedEvenIfBlocked() { return S().keysDown.count("escape") > 0 || S().buttonsDown.count("b") > 0; }
bool Input::ConfirmPressedEvenIfBlocked() {
    return S().keysDown.count("return") > 0 || S().keysDown.count("keypad enter") > 0 || S().buttonsDown.count("a") > 0;
}

int Input::screenWidth() { return S().screenW; }
int Input::screenHeight() { return S().screenH; }

void Input::SetScreenSize(int w, int h) {
    // A minimised window reports 0; keep the last real size so layouts never divide by zero.
    if (w <= 0 || h <= 0) return;
    S().screenW = w;
    S().screenH = h;
}

}  // namespace ty
