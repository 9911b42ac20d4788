#pragma once
// Input state for one frame, fed by a queue of typed events. The windowed backend turns SDL
// events into these; the scenario runner and tests push them directly, so headless runs tap,
// hold, drag and press keys exactly as a player would. Pressed/held/released states are derived
// from the previous and current frame. Screen coordinates: origin bottom left, y up, pixels.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ty {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Accelerometer,
                      GamepadAxis, GamepadButtonDown, GamepadButtonUp, ScreenSize,
                      GamepadLost };  // the pad last used was unplugged
    Type type;
    int id = 0;              // finger id (mouse is finger 0)
    glm::vec2 position{0.0f};
    std::string key{};       // key name ("Up", "Left", "Space", "Escape", "W", ...) or pad button
    glm::vec3 vector{0.0f};  // accelerometer reading, or axis value in x
    int axis = 0;
};

// Where the player's last deliberate input came from (a press, a key, a pad button or stick).
enum class InputDevice { Pointer, Keyboard, Gamepad };

class Input {
public:
    // Queue an event; it takes effect at the next BeginFrame.
    static void Push(const InputEvent& e);
    // Applies queued events: touches that ended last frame are removed, new phases set.
    static void BeginFrame();
    static void Reset();

    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Keys by name, as SDL names them ("Up", "Space", "Escape", "A"...).
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);  // pressed this frame
    static bool GetKeyUp(const std::string& name);

    // The accelerometer reading in g. Until a device reports one (desktops have none), the
    // Left/Right keys and the gamepad's left stick stand in for sideways tilt (x, -1..1), with
    // the device lying flat (z = -1).
    static glm::vec3 acceleration();
    // Gamepad: axes -1..1 ("leftx", "lefty", "righttrigger", "lefttrigger"); buttons by name.
    static float GetAxis(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);

    // While set (a full-screen ad covers the game), keys, gamepad and tilt read as idle: nothing
    // held, pressed or released, axes 0, the device flat. Touches still arrive, so the UI on top
    // keeps working; what lies under it is shielded by the UI's own raycasts.
    static void SetGameInputBlocked(bool blocked);
    static bool gameInputBlocked();
    // The back key (Escape) or the pad's B pressed this frame, blocked or not: what is in front of
    // the game (a full-screen ad) answers it.
    static bool BackPressedEvenIfBlocked();
    // Enter (or keypad Enter) or the pad's A pressed this frame, blocked or not: it presses the
    // button that has the focus in front of the game (a full-screen ad's close button).
    static bool ConfirmPressedEvenIfBlocked();
    static InputDevice lastDevice();
    // True for the frame in which the pad the player was using went away (unplugged, its
    // battery flat). Its buttons and axes are released then, so nothing stays held.
    static bool GamepadLostThisFrame();

    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int w, int h);
};

}  // namespace ty
