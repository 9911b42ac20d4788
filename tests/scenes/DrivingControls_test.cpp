// Driving the level scene's truck without the mouse: the gear follows the keys through the gear
// selector (only for a pedal pressed at a standstill), and the brake pedal stays usable while the
// engine is off.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "level_play/GameManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/TruckController.h"
#include "level_play/PadGlyphs.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

class DrivingControlsTest : public RealLevelScene {
protected:
    DrivingControlsTest() { level = 2; }  // open road behind and ahead, no tutorial

    GameManager& gm() { return *GameManager::Instance; }
    ty::TruckController& truck() {
        return *gm().allTrucks[static_cast<size_t>(gm().currentTruckIndex)]->GetComponent<ty::TruckController>();
    }
    bool reverse() { return gm().gearScrollbar->value() > 0.5f; }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) runtime.Frame(1.0f / 60.0f);
    }
    void Key(const std::string& name, bool down) {
        ty::InputEvent e{down ? ty::InputEvent::Type::KeyDown : ty::InputEvent::Type::KeyUp};
        e.key = name;
        ty::Input::Push(e);
    }
    void Pointer(glm::vec2 at, bool down) {
        ty::InputEvent e{down ? ty::InputEvent::Type::PointerDown : ty::InputEvent::Type::PointerUp};
        e.position = at;
        ty::Input::Push(e);
    }
    int Logged(const std::string& text) {
        int n = 0;
        for (const auto& l : ty::Log::Captured()) n += l.text == text;
        return n;
    }
    void Trigger(const char* name, float value) {
        ty::InputEvent e{ty::InputEvent::Type::GamepadAxis};
        e.key = name;
        e.vector.x = value;
        ty::Input::Push(e);
    }
    void StartEngine() {
        if (!gm().IsEngineRunning) gm().TurnEngineOnandOff();
        Run(0.1f);
    }
};

TEST_F(DrivingControlsTest, HeldBrakeAtAStandstillReversesAndGasAtAStandstillGoesBackToDrive) {
    StartEngine();
    ty::Log::ClearCapture();
    Key("Down", true);
    Run(0.2f);
    EXPECT_FALSE(reverse()) << "a short brake at rest is only a brake";
    Run(0.2f);
    ASSERT_TRUE(reverse());
    EXPECT_EQ(Logged("gearbackward"), 1);
    EXPECT_TRUE(gm().ReverseCam->activeSelf()) << "the selector's rear view follows";
    EXPECT_FLOAT_EQ(gm().gearScrollbar->value(), 1.0f);
    Run(1.5f);
    EXPECT_LT(truck().speedKmh(), -3.0f) << "the same key now drives backwards";

    Key("Down", false);
    Key("Up", true);
    Run(3.0f);
    EXPECT_LT(std::fabs(truck().speedKmh()), 0.5f) << "moving backwards, the forward key brakes";
    EXPECT_TRUE(reverse()) << "a press begun while moving never changes the gear";
    Key("Up", false);
    Run(0.1f);
    Key("Up", true);
    Run(0.4f);
    EXPECT_FALSE(reverse()) << "pressed again at rest, it goes back to drive";
    EXPECT_EQ(Logged("gearforward"), 1);
    EXPECT_FALSE(gm().ReverseCam->activeSelf());
    Run(1.0f);
    EXPECT_GT(truck().speedKmh(), 1.0f);
    Key("Up", false);
}

// Holding the brake to stop and then to wait: a stop, never a drive backwards; keys and trigger.
TEST_F(DrivingControlsTest, ABrakePressBegunWhileMovingNeverReverses) {
    StartEngine();
    struct Pedal {
        const char* name;
        std::function<void(bool)> press;
    };
    const Pedal pedals[] = {{"brake key", [&](bool down) { Key("Down", down); }},
                            {"left trigger", [&](bool down) { Trigger("lefttrigger", down ? 1.0f : 0.0f); }}};
    for (const Pedal& p : pedals) {
        Key("Up", true);
        Run(2.0f);
        Key("Up", false);
        ASSERT_GT(truck().speedKmh(), 5.0f) << p.name;
        p.press(true);
        Run(5.0f);
        EXPECT_LT(std::fabs(truck().speedKmh()), 0.5f) << p.name << ": the truck waits where it stopped";
        EXPECT_FALSE(reverse()) << p.name;
        p.press(false);
        Run(0.1f);
        // The same pedal pressed anew at rest, held past the delay, is the way into reverse.
        p.press(true);
        Run(0.2f);
        EXPECT_FALSE(reverse()) << p.name << ": a short press at rest is only a brake";
        Run(0.2f);
        EXPECT_TRUE(reverse()) << p.name;
        p.press(false);
        gm().gearScrollbar->SetValue(0.0f);
        gm().PointerUPForGear();
        Run(0.1f);
    }
}

TEST_F(DrivingControlsTest, RFlipsTheGearAndTheOnScreenBrakeNeverDoes) {
    StartEngine();
    // Starting in drive, the first press must give reverse and the second drive again; the release
    // with its own frames makes the second a new press.
    for (bool expected : {true, false}) {
        Key("R", true);
        Run(0.05f);
        Key("R", false);
        Run(0.05f);
        EXPECT_EQ(reverse(), expected);
    }
    // The level's own brake hold (finish, pause) presses the pedal at rest: no gear change.
    gm().AppLyBrake(true);
    // Well past the 0.4 s that flips the gear when the key is held, so a change caused by this
    // brake would show.
    Run(1.0f);
    EXPECT_FALSE(reverse());
    gm().AppLyBrake(false);
}

TEST_F(DrivingControlsTest, APadFlipsTheGearWithXAndTheHudShowsItsGlyphsUntilAKeyIsUsed) {
    StartEngine();
    auto glyphsShown = [&] {
        int shown = 0, all = 0;
        for (PadGlyphs* g : ty::FindObjectsOfType<PadGlyphs>())
            for (auto& glyph : g->glyphs) {
                ++all;
                shown += glyph->activeSelf();
            }
        // With no glyphs found, shown and all would both be 0 and the result would read as all
        // shown.
        EXPECT_GE(all, 5);
        // 1 means all shown, 0 none, and -1 a mix, which fails either comparison below.
        return shown == all ? 1 : shown == 0 ? 0 : -1;
    };
    EXPECT_EQ(glyphsShown(), 0);
    ty::InputEvent x{ty::InputEvent::Type::GamepadButtonDown};
    x.key = "x";
    ty::Input::Push(x);
    Run(0.05f);
    x.type = ty::InputEvent::Type::GamepadButtonUp;
    ty::Input::Push(x);
    Run(0.05f);
    EXPECT_TRUE(reverse());
    EXPECT_EQ(glyphsShown(), 1);
    Key("Left", true);
    Run(0.05f);
    Key("Left", false);
    // No frame has run since the release was pushed, so it is the key press that hid the glyphs.
    EXPECT_EQ(glyphsShown(), 0);
}

TEST_F(DrivingControlsTest, TheBrakePedalStopsARollingTruckWithTheEngineOff) {
    StartEngine();
    Key("Up", true);
    Run(2.0f);
    Key("Up", false);
    gm().TurnEngineOnandOff();
    Run(0.05f);
    ASSERT_TRUE(gm().off_engine->activeInHierarchy());
    const float rolling = truck().speedKmh();
    // A truck already near rest would meet the final speed check without any braking.
    ASSERT_GT(rolling, 5.0f);
    // Pressing at the button's place on screen, not calling its handler, lets anything lying over
    // it take the press. The pointer stays down through the 2 s of braking.
    Pointer(ty::RectTransform::ScreenRectOf(*gm().BrakeButton).center(), true);
    Run(0.1f);
    EXPECT_TRUE(gm().mobileControls->IsBrakePressed()) << "the engine-off cover took the press";
    Run(2.0f);
    EXPECT_LT(std::fabs(truck().speedKmh()), 0.5f);
    Pointer(ty::RectTransform::ScreenRectOf(*gm().BrakeButton).center(), false);
    Run(0.1f);
    // Gas stays covered until the engine runs.
    Pointer(ty::RectTransform::ScreenRectOf(gm().mobileControls->gasPedal->gameObject()).center(), true);
    Run(0.1f);
    EXPECT_FALSE(gm().mobileControls->IsGasPressed());
    Pointer(ty::RectTransform::ScreenRectOf(gm().mobileControls->gasPedal->gameObject()).center(), false);
}

}  // namespace
}  // namespace tytest

#include "platform/render/Camera.h"
#include "content/TruckBuilder.h"

namespace tytest {
namespace {

// The rear view's inset sits clear of the road ahead in every driving camera (the high one looks
// down on it), and its camera draws only while the driving HUD is up: not over the win
// celebration, the end screens or a replay.
TEST_F(DrivingControlsTest, TheRearViewKeepsClearOfTheRoadAheadAndGoesWithTheHud) {
    StartEngine();
    gm().gearScrollbar->SetValue(1.0f);
    gm().PointerUPForGear();
    Run(0.1f);
    ty::Camera& rear = *gm().reverseCam[static_cast<size_t>(gm().currentTruckIndex)];
    ASSERT_TRUE(rear.enabled());
    const glm::vec4 inset = content::kRearView;
    ty::Transform& t = gm().allTrucks[static_cast<size_t>(gm().currentTruckIndex)]->transform();
    for (size_t cam = 0; cam < gm().allCams.size(); ++cam) {
        for (size_t other = 0; other < gm().allCams.size(); ++other) gm().allCams[other]->SetEnabled(other == cam);
        Run(0.05f);
        for (float ahead = 4.0f; ahead <= 40.0f; ahead += 4.0f)
            for (float side : {-2.0f, 0.0f, 2.0f}) {
                const glm::vec3 p = gm().allCams[cam]->WorldToScreenPoint(t.position() + t.forward() * ahead + t.right() * side);
                const glm::vec2 f(p.x / static_cast<float>(ty::Input::screenWidth()), p.y / static_cast<float>(ty::Input::screenHeight()));
                const bool inside = p.z > 0.0f && f.x > inset.x && f.x < inset.x + inset.z && f.y > inset.y && f.y < inset.y + inset.w;
                EXPECT_FALSE(inside) << gm().allCams[cam]->gameObject().name() << ": the road " << ahead << " m ahead, "
                                     << side << " m aside";
            }
    }
    gm().gamePlayPanel->SetActive(false);  // as a win does after a second, and a replay
    Run(0.05f);
    EXPECT_FALSE(rear.enabled());
    gm().gamePlayPanel->SetActive(true);
    Run(0.05f);
    EXPECT_TRUE(rear.enabled()) << "back with the HUD, in reverse";
}

}  // namespace
}  // namespace tytest
