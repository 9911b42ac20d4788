// SDL events become Input as a player would make them: the mouse is finger 0, real touches are
// fingers by id, keys go by SDL name, the window's size is the screen size with y flipped,
// focus changes reach AppFocus, closing the window asks to quit, and a game controller (SDL's
// virtual one) sends axes and buttons and takes the failure rumble.
#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/services/Haptics.h"
#include "platform/window/AppFocus.h"
#include "platform/window/Window.h"
#include "platform/window/WindowModule.h"
#include "../render/KeepGlDrivers.h"

namespace tytest {
namespace {

// Opens a real 800x600 window on SDL's offscreen driver and runs an engine with the window and
// input modules on it. The helpers below just put events on SDL's queue, and Step runs one frame
// of 1/60 s in which the modules handle them, so a test sends, steps and then checks.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come before window.Open, because SDL picks its video driver when video
        // starts. The last argument replaces a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        KeepGlDriversLoaded();
        // Input and AppFocus keep static state that outlives a fixture, so touches, keys or focus
        // from an earlier test would show up in this one.
        ty::Input::Reset();
        ty::AppFocus::Reset();
        ty::WindowConfig wc;
        wc.width = 800;
        wc.height = 600;
        std::string error;
        ASSERT_TRUE(window.Open(wc, error)) << error;
        ty::EngineConfig ec;
        ec.headless = false;
        engine = std::make_unique<ty::Engine>(ec);
        module = &engine->AddModule(std::make_unique<ty::WindowModule>(window));
        engine->AddModule(std::make_unique<ty::InputModule>());
        ty::SceneManager::SetBuildScene(0, "window-test", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        Step();
        // Hand-built mouse, key and window events carry this id to name the window they belong to,
        // as events from SDL itself would.
        windowId = SDL_GetWindowID(static_cast<SDL_Window*>(window.sdlWindow()));
    }
    void TearDown() override {
        // The engine goes first because its WindowModule was built on the window; closing the
        // window before that would leave the module on a closed one.
        engine.reset();
        window.Close();
        ty::Input::Reset();
    }
    void Step() { engine->Frame(1.0f / 60.0f); }
    void Send(SDL_Event e) { SDL_PushEvent(&e); }
    // SDL_Event is a union, so the type decides whether the motion or the button part is filled.
    // The coordinates are SDL's, with y counted down from the top edge.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Send(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = what;
        Send(e);
    }

    ty::Window window;
    std::unique_ptr<ty::Engine> engine;
    ty::WindowModule* module = nullptr;
    Uint32 windowId = 0;
};

TEST_F(WindowInput, MouseIsFingerZeroWithTheOriginBottomLeft) {
    EXPECT_EQ(ty::Input::screenWidth(), 800);
    EXPECT_EQ(ty::Input::screenHeight(), 600);
    // y 50 from the top of a 600 high window is 600 - 50 = 550 from the bottom.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    Step();
    ASSERT_EQ(ty::Input::touchCount(), 1);
    EXPECT_EQ(ty::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(ty::Input::GetTouch(0).position, glm::vec2(100, 550));
    EXPECT_EQ(ty::Input::GetTouch(0).phase, ty::TouchPhase::Began);
    Mouse(SDL_MOUSEMOTION, 160, 50);
    Step();
    EXPECT_EQ(ty::Input::GetTouch(0).position, glm::vec2(160, 550));
    EXPECT_EQ(ty::Input::GetTouch(0).phase, ty::TouchPhase::Moved);
    Mouse(SDL_MOUSEBUTTONUP, 160, 50);
    // Two frames pass after the release, since a touch may still be listed in the frame in which
    // it ends.
    Step();
    Step();
    EXPECT_EQ(ty::Input::touchCount(), 0);
    // Moving the mouse with no button down touches nothing.
    Mouse(SDL_MOUSEMOTION, 300, 300);
    Step();
    EXPECT_EQ(ty::Input::touchCount(), 0);
}

TEST_F(WindowInput, TwoFingersAreTwoTouchesAndAFreedIdIsReused) {
    Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f);
    // Scaled to 800x600 with y flipped, this is x = 0.75 * 800 = 600 and y = (1 - 0.25) * 600 =
    // 450.
    Finger(SDL_FINGERDOWN, 502, 0.75f, 0.25f);
    Step();
    ASSERT_EQ(ty::Input::touchCount(), 2);
    EXPECT_EQ(ty::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(ty::Input::GetTouch(0).position, glm::vec2(200, 300));
    EXPECT_EQ(ty::Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(ty::Input::GetTouch(1).position, glm::vec2(600, 450));
    Finger(SDL_FINGERUP, 501, 0.25f, 0.5f);
    Step();
    Step();
    ASSERT_EQ(ty::Input::touchCount(), 1);
    EXPECT_EQ(ty::Input::GetTouch(0).fingerId, 1);
    // Finger 501 has given back id 0 while 502 still holds 1, so 503 must get 0 and not 2.
    Finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f);
    Step();
    ASSERT_EQ(ty::Input::touchCount(), 2);
    bool zeroBack = false;
    // Searches the whole list, so the test does not depend on where the new touch is placed in it.
    for (const auto& t : ty::Input::touches()) zeroBack = zeroBack || t.fingerId == 0;
    EXPECT_TRUE(zeroBack) << "the lowest free id goes to the new finger";
    // A finger that moves or lifts without having gone down is ignored.
    Finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f);
    Step();
    EXPECT_EQ(ty::Input::touchCount(), 2);
}

TEST_F(WindowInput, KeysFocusResizeAndQuit) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = windowId;
    key.key.keysym.sym = SDLK_UP;
    Send(key);
    Step();
    EXPECT_TRUE(ty::Input::GetKey("Up"));
    EXPECT_TRUE(ty::Input::GetKeyDown("Up"));
    key.type = SDL_KEYUP;
    Send(key);
    Step();
    EXPECT_FALSE(ty::Input::GetKey("Up"));

    std::vector<bool> seen;
    // The listener records each change. The first loss reports false, the repeated one nothing and
    // the gain true, which also shows that the app counts as focused after Reset.
    ty::AppFocus::AddListener([&](bool f) { seen.push_back(f); });
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // no change, no call
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    // The event sent next carries no size, as its data fields stay zero, so the window itself has
    // to be resized first.
    SDL_SetWindowSize(static_cast<SDL_Window*>(window.sdlWindow()), 640, 480);
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    Step();
    EXPECT_EQ(ty::Input::screenWidth(), 640);
    EXPECT_EQ(ty::Input::screenHeight(), 480);

    EXPECT_FALSE(engine->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    Step();
    EXPECT_TRUE(engine->quitRequested());
}

struct Rumble {
    int calls = 0;
    Uint16 low = 0, high = 0;
};

// SDL calls this in place of a motor, with desc.userdata as the first argument. Returning 0
// reports success.
int RumbleCallback(void* userdata, Uint16 low, Uint16 high) {
    auto* r = static_cast<Rumble*>(userdata);
    ++r->calls;
    r->low = low;
    r->high = high;
    return 0;
}

TEST_F(WindowInput, VirtualControllerDrivesAxesAndButtonsAndTakesTheFailureRumble) {
    ty::Haptics::Reset();
    // With no controller the pattern reaches 0 devices but still counts as played, which is why
    // the list at the end holds "failure" twice.
    ty::Haptics::PlayFailurePattern();
    EXPECT_EQ(ty::Haptics::lastRumbleDevices(), 0) << "no controller yet";

    // The offscreen window never has focus, and SDL drops pad events of unfocused apps.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL keeps a pointer to this through desc.userdata, so it must live until the device is
    // detached at the end of the test.
    Rumble rumble;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = &rumble;
    desc.Rumble = RumbleCallback;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Step();
    ASSERT_EQ(module->openControllers(), 1);

    // SDL_JoystickFromInstanceID finds just joysticks that are already open, so this works because
    // the module opened the pad in the step above.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    // The two setters only store values on the virtual device; this update turns them into the
    // events that the next frames read.
    SDL_JoystickUpdate();
    Step();
    Step();
    EXPECT_NEAR(ty::Input::GetAxis("leftx"), 1.0f, 1e-3);
    EXPECT_TRUE(ty::Input::GetButton("a"));

    ty::Haptics::PlayFailurePattern();
    EXPECT_EQ(ty::Haptics::lastRumbleDevices(), 1);
    EXPECT_EQ(rumble.calls, 1);
    EXPECT_GT(rumble.high, 0);
    EXPECT_EQ(ty::Haptics::played(), (std::vector<std::string>{"failure", "failure"}));

    SDL_JoystickDetachVirtual(index);
    Step();
    EXPECT_EQ(module->openControllers(), 0);
}

}  // namespace
}  // namespace tytest
