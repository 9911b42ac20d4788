/*
 * Translates SDL's event queue into InputEvents and window actions. PollInput drains the queue
 * through HandleEvent, which pushes to Input, notifies AppFocus or acts on the window; device
 * events go on to OpenController and CloseController. Impl holds what must last between events:
 * finger ids, open pads, sensors and the pad last used. The constructor starts the SDL subsystems
 * and hands callbacks to Application; the destructor saves the placement and then releases the
 * devices, so the Window has to be open still for its state to be written.
 */
#include "platform/window/WindowModule.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/core/UserDirs.h"
#include "platform/window/AppFocus.h"
#include "platform/window/ScreenshotFile.h"

namespace ty {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// SDL hands a link to xdg-open in a detached child and reports success even when there is none,
// so a missing opener is looked for first and reported as a failure.
bool HasUrlOpener() {
    // An unset PATH becomes an empty list, so the loop never runs and the opener counts as absent.
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
    return false;
}
#else
bool HasUrlOpener() { return true; }
#endif

}  // namespace

// State kept across events. The pads and sensors are owned here: the module opens them and must
// close them before it quits the subsystems.
struct WindowModule::Impl {
    std::map<SDL_FingerID, int> fingers;  // SDL finger → our finger id
    // Keyed by instance id, which stays with a pad while it is connected; a device index can shift
    // as others come and go.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::vector<SDL_Sensor*> sensors;
    bool mouseDown = false;
    bool ownsSubsystems = false;
    SDL_JoystickID lastPad = -1;  // the pad whose button or stick moved last

    // Returns the id a finger already holds, or allots one. Because it allots, callers must first
    // rule out motion or release of a finger that never went down.
    int FingerId(SDL_FingerID f) {
        if (auto it = fingers.find(f); it != fingers.end()) return it->second;
        // Lowest free id, so a lone finger is finger 0 like the mouse.
        int id = 0;
        // Tries 0, 1, 2... against the ids in use: with 0 and 2 held, a new finger gets 1.
        for (;;) {
            bool taken = false;
            for (auto& entry : fingers) taken = taken || entry.second == id;
            if (!taken) break;
            ++id;
        }
        fingers[f] = id;
        return id;
    }
};

WindowModule::WindowModule(Window& window, std::string stateFile)
    : window_(window), stateFile_(std::move(stateFile)), impl_(new Impl) {
    // Failure is only logged, since mouse, keyboard and window handling can go on without pads.
    // The flag makes the destructor quit only what was started here.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0)
        impl_->ownsSubsystems = true;
    else
        Log::Warning(std::string("no game controllers or sensors: ") + SDL_GetError());
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if (SDL_Sensor* s = SDL_SensorOpen(i)) impl_->sensors.push_back(s);
    // Controllers already plugged in arrive as device-added events at the first poll.
    Application::SetUrlOpener(
        [](const std::string& url) { return HasUrlOpener() && SDL_OpenURL(url.c_str()) == 0; });
    // SDL blocks the screensaver from its video start; the game says when it may run.
    Application::SetScreenSaverControl([](bool allowed) {
        if (allowed) SDL_EnableScreenSaver();
        else SDL_DisableScreenSaver();
    });
    // Gives Input a size at once; otherwise it would wait for the first resize event.
    PushScreenSize();
}

WindowModule::~WindowModule() {
    // Clears the callback first, so no later request reaches SDL through it during teardown.
    Application::SetScreenSaverControl({});
    if (!stateFile_.empty() && window_.isOpen()) {
        // The frame's borders may have arrived after the last move: the latest placement.
        window_.NoteWindowedGeometry();
        WindowState state = window_.state();
        // Fullscreen asked for on one start's command line is not the next start's default.
        if (!fullscreenChanged_ && keepFullscreen_) state.fullscreen = *keepFullscreen_;
        std::string error;
        if (!SaveWindowState(stateFile_, state, error))
            Log::Warning("window state not saved to " + stateFile_ + " (" + error + ")");
    }
    // Devices are closed while their subsystems still run; quitting comes after.
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
    for (SDL_Sensor* s : impl_->sensors) SDL_SensorClose(s);
    if (impl_->ownsSubsystems)
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    delete impl_;
}

int WindowModule::openControllers() const { return static_cast<int>(impl_->pads.size()); }

void WindowModule::PollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
}

// Sends the drawable size in pixels, the same units toScreen gives for pointer positions.
void WindowModule::PushScreenSize() {
    if (window_.isOpen()) Input::SetScreenSize(window_.width(), window_.height());
}

// Does nothing until the program has set the callback. An empty pictures directory falls back to
// the persistent data path.
void WindowModule::TakeScreenshot() {
    if (!screenshot) return;
    std::string dir = UserPicturesDir();
    if (dir.empty()) dir = Application::persistentDataPath();
    screenshot(ScreenshotFileIn(dir, std::time(nullptr)));
}

// Takes a device index, as SDL's added events carry, and files the pad under its instance id.
// CloseController takes the instance id instead, so the two arguments are not interchangeable.
void WindowModule::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        // A pad SDL has no mapping for stays unused; the log says which and how to map it.
        const char* name = SDL_JoystickNameForIndex(deviceIndex);
        char guid[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
        Log::Info(std::string("game controller ignored: ") + (name ? name : "unnamed") + " (" + guid +
                  ") is not known to SDL; SDL_GAMECONTROLLERCONFIG can give it a mapping");
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("cannot open game controller: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL counts opens of the same pad, so a repeated added event must give back the extra
    // reference. The entry already in the map keeps its own.
    if (impl_->pads.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    impl_->pads[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("game controller: ") + (name ? name : "unnamed"));
}

void WindowModule::CloseController(int instanceId) {
    auto it = impl_->pads.find(instanceId);
    if (it == impl_->pads.end()) return;
    SDL_GameControllerClose(it->second);
    impl_->pads.erase(it);
    // The pad the player was holding went away: the game hears of it (and pauses a drive).
    if (instanceId == impl_->lastPad) {
        // Reset before the push, so the lost pad is no longer the current one when the event goes
        // out. Removal of a pad that was not in use raises no event.
        impl_->lastPad = -1;
        Input::Push(InputEvent{InputEvent::Type::GamepadLost});
    }
}

void WindowModule::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    // Window coordinates → drawable pixels with the origin at the bottom left.
    auto toScreen = [&](float x, float y) {
        // The sizes start at 1 and are clamped to at least 1, which keeps the divisions below from
        // dividing by zero.
        int ww = 1, wh = 1;
        if (window_.isOpen()) SDL_GetWindowSize(static_cast<SDL_Window*>(window_.sdlWindow()), &ww, &wh);
        const float sx = float(window_.width()) / std::max(ww, 1);
        const float sy = float(window_.height()) / std::max(wh, 1);
        // With a 1280x720 window on a 2560x1440 drawable, (100, 50) scales by 2 to (200, 100) and
        // flips to (200, 1340).
        return glm::vec2(x * sx, window_.height() - y * sy);
    };
    // Builds an event of the given type, lets the caller fill in its fields, then pushes it.
    auto push = [](InputEvent::Type t, auto&& fill) {
        InputEvent ev{t};
        fill(ev);
        Input::Push(ev);
    };

    switch (e.type) {
    case SDL_QUIT:
        if (Engine::HasCurrent()) Engine::Current().RequestQuit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: AppFocus::Notify(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: AppFocus::Notify(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            PushScreenSize();
            window_.NoteWindowedGeometry();
            break;
        case SDL_WINDOWEVENT_MOVED: window_.NoteWindowedGeometry(); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Holding a key yields one KeyDown, and a held F11 or F12 acts once.
        if (e.key.repeat) break;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
            window_.ToggleFullscreen();
            // From here the destructor saves the window's own fullscreen state rather than the one
            // given to KeepSavedFullscreen.
            fullscreenChanged_ = true;
            PushScreenSize();
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) TakeScreenshot();
        const char* name = SDL_GetKeyName(e.key.keysym.sym);
        // Keys without a name are dropped, as the name is all that identifies a key in the event.
        if (!name || !*name) break;
        push(e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
             [&](InputEvent& ev) { ev.key = name; });
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as mouse events; they are handled as fingers below.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        impl_->mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        push(impl_->mouseDown ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
             [&](InputEvent& ev) { ev.id = 0; ev.position = toScreen(float(e.button.x), float(e.button.y)); });
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only as a drag; hovering without the left button sends nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
        push(InputEvent::Type::PointerMove, [&](InputEvent& ev) {
            ev.id = 0;
            ev.position = toScreen(float(e.motion.x), float(e.motion.y));
        });
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        if (window_.isOpen()) SDL_GetWindowSize(static_cast<SDL_Window*>(window_.sdlWindow()), &ww, &wh);
        // SDL gives touches as fractions of the window, so they become window units first: 0.5
        // across 1280 is 640.
        const glm::vec2 pos = toScreen(e.tfinger.x * ww, e.tfinger.y * wh);
        // A move or release of an unknown finger is skipped; FingerId would otherwise allot it an
        // id.
        if (e.type != SDL_FINGERDOWN && !impl_->fingers.count(e.tfinger.fingerId)) break;
        const int id = impl_->FingerId(e.tfinger.fingerId);
        const auto type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::PointerDown
                          : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                   : InputEvent::Type::PointerMove;
        push(type, [&](InputEvent& ev) { ev.id = id; ev.position = pos; });
        // Released only after the PointerUp has used the id, which the next finger may then take.
        if (e.type == SDL_FINGERUP) impl_->fingers.erase(e.tfinger.fingerId);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
    // A joystick that is a known controller comes again as a controller event just above.
    case SDL_JOYDEVICEADDED:
        // OpenController only logs such a joystick and returns, as it has no controller mapping.
        if (!SDL_IsGameController(e.jdevice.which)) OpenController(e.jdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: {
        const char* name = SDL_GameControllerGetStringForAxis(
            static_cast<SDL_GameControllerAxis>(e.caxis.axis));
        if (!name) break;
        // About half of full travel (16000 of 32767), so stick drift does not make an idle pad the
        // current one.
        if (std::abs(e.caxis.value) > 16000) impl_->lastPad = e.caxis.which;
        push(InputEvent::Type::GamepadAxis, [&](InputEvent& ev) {
            ev.key = name;
            ev.axis = e.caxis.axis;
            // The range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
            ev.vector.x = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
        });
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(
            static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (!name) break;
        // Only a press marks the pad as current; a release leaves lastPad alone.
        if (e.type == SDL_CONTROLLERBUTTONDOWN) impl_->lastPad = e.cbutton.which;
        push(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::GamepadButtonDown
                                                : InputEvent::Type::GamepadButtonUp,
             [&](InputEvent& ev) { ev.key = name; });
        break;
    }
    case SDL_SENSORUPDATE: {
        // m/s² → multiples of g, as the engines report the accelerometer.
        const float* d = e.sensor.data;
        push(InputEvent::Type::Accelerometer, [&](InputEvent& ev) {
            // A reading of 9.80665 on one axis becomes 1.
            ev.vector = glm::vec3(d[0], d[1], d[2]) / SDL_STANDARD_GRAVITY;
        });
        break;
    }
    default: break;
    }
}

}  // namespace ty
