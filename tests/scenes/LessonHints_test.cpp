// What the yard's first levels teach, in words for the device used last: the bend of level 2
// (keys, stick, or the chosen on-screen scheme), the stop in the bay of level 3; other levels
// teach nothing of their own.
#include <string>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/PrefKeys.h"
#include "frontend/FirstTimeHints.h"

namespace tytest {
namespace {

void Use(ty::InputEvent::Type type, const std::string& key) {
    ty::InputEvent e{type};
    e.key = key;
    ty::Input::Push(e);
    ty::Input::BeginFrame();
}

TEST(LessonHints, EachSaysWhatToPressOnTheDeviceInUse) {
    ty::PrefStore store;
    ty::PlayerPrefs::Install(&store);
    struct Case {
        const char* device;
        int scheme;
        const char* steer;
        const char* brake;
    } cases[] = {
        {"pointer", 0, "Steer round the bend with < and >", "Hold BRAKE to stop inside the lines"},
        {"pointer", 1, "Tilt the device to steer round the bend", "Hold BRAKE to stop inside the lines"},
        {"pointer", 2, "Turn the wheel to steer round the bend", "Hold BRAKE to stop inside the lines"},
        {"keyboard", 2, "Steer round the bend with Left and Right", "Brake with Space to stop inside the lines"},
        {"gamepad", 0, "Steer round the bend with the left stick", "Brake with LT to stop inside the lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " scheme " + std::to_string(c.scheme));
        ty::Input::Reset();
        if (std::string(c.device) == "keyboard") Use(ty::InputEvent::Type::KeyDown, "Left");
        if (std::string(c.device) == "gamepad") Use(ty::InputEvent::Type::GamepadButtonDown, "a");
        keys::Write(keys::kControl, c.scheme);
        EXPECT_EQ(FirstTimeHints::SteerHint(), c.steer);
        EXPECT_EQ(FirstTimeHints::BrakeHint(), c.brake);
    }
    ty::PlayerPrefs::Install(nullptr);
    ty::Input::Reset();
}

TEST(LessonHints, LevelsTwoAndThreeTeachTheirOwnThing) {
    EXPECT_EQ(FirstTimeHints::LessonOf(0), nullptr) << "level 1 has its tutorial";
    EXPECT_STREQ(FirstTimeHints::LessonOf(1), "steer");
    EXPECT_STREQ(FirstTimeHints::LessonOf(2), "brake");
    EXPECT_EQ(FirstTimeHints::LessonOf(3), nullptr);
}

}  // namespace
}  // namespace tytest
