// The input state built from queued events: touch phases over frames, keys pressed, held and
// released, gamepad and accelerometer readings, the screen size.
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace tytest {
namespace {

using ty::Input;
using ty::InputEvent;
using ty::TouchPhase;

// Input keeps its state in statics, so it is reset before and after each test; otherwise held
// keys, touches or a screen size would leak into the next one.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Fills the fields that pointer, key, button and screen size events use. Axis and
    // accelerometer events carry their values in vector, so the tests build those by hand.
    static void Push(InputEvent::Type t, glm::vec2 p = {}, int id = 0, std::string key = {}) {
        InputEvent e{t};
        e.position = p;
        e.id = id;
        e.key = std::move(key);
        Input::Push(e);
    }
};

TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEndedThenDisappears) {
    // The pointer id 3 becomes fingerId, while GetTouch takes an index into the current touches,
    // here 0.
    Push(InputEvent::Type::PointerDown, {100, 200}, 3);
    EXPECT_EQ(Input::touchCount(), 0) << "events wait for the next frame";
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The first move adds (10, 0) and the second (20, -10), so the frame's delta is (30, -10) and
    // the position is that of the last event.
    Push(InputEvent::Type::PointerMove, {110, 200}, 3);
    Push(InputEvent::Type::PointerMove, {130, 190}, 3);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 190));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -10)) << "moves of a frame add up";

    // An ended touch stays listed for one frame so that a game can see the Ended phase; the next
    // BeginFrame drops it.
    Push(InputEvent::Type::PointerUp, {130, 190}, 3);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ATapWithinOneFrameIsSeenAsBeganThenEnded) {
    Push(InputEvent::Type::PointerDown, {5, 5}, 0);
    // The release is held over to the next frame, because applying both at once would hide the
    // Began phase. The hold applies per finger, so finger 1 still begins in this frame.
    Push(InputEvent::Type::PointerUp, {5, 5}, 0);
    Push(InputEvent::Type::PointerDown, {50, 50}, 1);  // another finger is not held back
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    // Finger 0 is removed and finger 1 moves down to index 0, so an index does not identify a
    // touch across frames; fingerId does.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, HoverWithoutPressMakesNoTouch) {
    // With no PointerDown before them, a move and a release have no touch to act on and must not
    // create one.
    Push(InputEvent::Type::PointerMove, {5, 5}, 0);
    Push(InputEvent::Type::PointerUp, {5, 5}, 0);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysArePressedHeldAndReleasedByName) {
    Push(InputEvent::Type::KeyDown, {}, 0, "Up");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown("Up"));
    EXPECT_TRUE(Input::GetKey("up")) << "names compare without case";
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown("Up"));
    EXPECT_TRUE(Input::GetKey("Up"));
    // In the frame that handles the release, GetKey is already false and GetKeyUp is true; one
    // frame later GetKeyUp is false as well.
    Push(InputEvent::Type::KeyUp, {}, 0, "Up");
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey("Up"));
    EXPECT_TRUE(Input::GetKeyUp("Up"));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp("Up"));

    // Press and release in one frame: down this frame, up the next.
    Push(InputEvent::Type::KeyDown, {}, 0, "Space");
    Push(InputEvent::Type::KeyUp, {}, 0, "Space");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_FALSE(Input::GetKey("Space"));
}

TEST_F(InputTest, WithoutASensorKeysAndStickStandInForTilt) {
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.0f, 0.0f, -1.0f));
    Push(InputEvent::Type::KeyDown, {}, 0, "Left");
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, -1.0f);
    // Left is still held, so key and stick add up: -1 + 0.25 = -0.75.
    InputEvent stick{InputEvent::Type::GamepadAxis};
    stick.key = "leftx";
    stick.vector.x = 0.25f;
    Input::Push(stick);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, -0.75f);
    // Once a real reading arrives it is used as is.
    InputEvent tilt{InputEvent::Type::Accelerometer};
    tilt.vector = {0.3f, 0.0f, -0.9f};
    // Key and stick are still deflected here, so reading exactly 0.3 in x shows that they no
    // longer contribute.
    Input::Push(tilt);
    Input::BeginFrame();
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.3f, 0.0f, -0.9f));
}

TEST_F(InputTest, GamepadAccelerometerAndScreenSize) {
    InputEvent axis{InputEvent::Type::GamepadAxis};
    // The key is left empty, so the number alone selects the axis, which is then read back by its
    // name.
    axis.axis = 5;  // right trigger by index
    axis.vector.x = 0.75f;
    Input::Push(axis);
    InputEvent named{InputEvent::Type::GamepadAxis};
    named.key = "leftx";
    named.vector.x = -3.0f;
    Input::Push(named);
    Push(InputEvent::Type::GamepadButtonDown, {}, 0, "a");
    InputEvent tilt{InputEvent::Type::Accelerometer};
    tilt.vector = {0.1f, -0.9f, 0.2f};
    Input::Push(tilt);
    EXPECT_EQ(Input::screenWidth(), 1280);
    EXPECT_EQ(Input::screenHeight(), 720);
    // The size travels in the position field and, like other queued events, takes effect at
    // BeginFrame; until then the default 1280 by 720 holds.
    Push(InputEvent::Type::ScreenSize, {1920, 1080});
    Input::BeginFrame();

    EXPECT_FLOAT_EQ(Input::GetAxis("righttrigger"), 0.75f);
    EXPECT_FLOAT_EQ(Input::GetAxis("leftx"), -1.0f) << "clamped";
    EXPECT_FLOAT_EQ(Input::GetAxis("righty"), 0.0f);
    EXPECT_TRUE(Input::GetButtonDown("a"));
    EXPECT_TRUE(Input::GetButton("A"));
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.1f, -0.9f, 0.2f));
    EXPECT_EQ(Input::screenWidth(), 1920);
    EXPECT_EQ(Input::screenHeight(), 1080);

    // SetScreenSize bypasses the queue, so the result can be checked without another BeginFrame.
    Input::SetScreenSize(0, 0);  // a minimised window keeps the last size
    EXPECT_EQ(Input::screenWidth(), 1920);
    Input::Reset();
    EXPECT_EQ(Input::screenWidth(), 1280);
}

}  // namespace
}  // namespace tytest
