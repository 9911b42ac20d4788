// The driving HUD's operations: gear selector with the reverse view, control scheme highlights,
// camera switching and field of view, the engine button.
#include <gtest/gtest.h>

#include "progress/PrefKeys.h"
#include "support/LevelFixture.h"

namespace tytest {
namespace {

using ty::PlayerPrefs;

// Checks the driving HUD by changing a widget or calling its GameManager handler, then reading the
// scene objects that should follow. Preferences and extraContent are set before StartLevel,
// because the stored truck and control scheme are taken up while the level starts. Gear changes
// need a Step before they are checked, since the per-frame update turns the scrollbar value into
// the reverse view. Camera, control scheme and engine calls are checked at once, without a frame
// in between.
class DrivingHudTest : public LevelFixture {};

// Dereferences the lookup directly, so the gear handle must carry an Image component.
ty::Image& HandleImage(GameManager& g) { return *g.handle->GetComponent<ty::Image>(); }

TEST_F(DrivingHudTest, GearSelectorFollowsTheValueEveryFrame) {
    // Truck 1 rather than 0, so that a selector which only ever switched the first reverse camera
    // would fail.
    PlayerPrefs::SetInt(keys::kSelectedTruck, 1);
    StartLevel();
    GameManager& g = gm();
    struct Case {
        float value;
        bool reverse;
    };
    // The switch to reverse lies just above the middle: 0.5 is still forward and 0.51 is reverse.
    // The closing 0.2 follows 1.0 and so also proves the way back to forward.
    for (Case c : {Case{0.0f, false}, Case{0.5f, false}, Case{0.51f, true}, Case{1.0f, true}, Case{0.2f, false}}) {
        SCOPED_TRACE(c.value);
        // No change callback fires, so the new state can only come from the frame update.
        g.gearScrollbar->SetValueWithoutNotify(c.value);
        Step();  // the every-frame update applies it
        EXPECT_EQ(g.ReverseCam->activeSelf(), c.reverse);
        EXPECT_EQ(g.reverseCam[1]->enabled(), c.reverse) << "the current truck's reverse camera";
        EXPECT_FALSE(g.reverseCam[0]->enabled()) << "other trucks' cameras stay off";
        EXPECT_EQ(HandleImage(g).sprite, c.reverse ? g.gearBackward : g.gearForward);
    }
    // Also while paused: per-frame work does not depend on the time scale.
    g.Pause();
    // The last case left the selector forward at 0.2, so an active reverse view must come from the
    // paused frame.
    g.gearScrollbar->SetValueWithoutNotify(0.9f);
    Step();
    EXPECT_TRUE(g.ReverseCam->activeSelf());
}

TEST_F(DrivingHudTest, LettingGoOfTheSelectorSnapsItToAnEnd) {
    StartLevel();
    GameManager& g = gm();
    struct Case {
        float value;
        float snapped;
        const char* log;
    };
    // Release rounds to the nearer end, 0.7 to 1 and 0.3 to 0, and the exact middle goes to
    // forward.
    for (Case c : {Case{0.7f, 1.0f, "gearbackward"}, Case{0.3f, 0.0f, "gearforward"},
                   Case{0.5f, 0.0f, "gearforward"}}) {
        SCOPED_TRACE(c.value);
        // Two cases in a row expect "gearforward"; without clearing, the second would pass on the
        // line logged by the first.
        ty::Log::ClearCapture();
        g.gearScrollbar->SetValueWithoutNotify(c.value);
        g.PointerUPForGear();
        Step();
        EXPECT_FLOAT_EQ(g.gearScrollbar->value(), c.snapped);
        EXPECT_TRUE(Logged(c.log));
        EXPECT_EQ(g.ReverseCam->activeSelf(), c.snapped == 1.0f);
        EXPECT_EQ(HandleImage(g).sprite, c.snapped == 1.0f ? g.gearBackward : g.gearForward);
    }
}

TEST_F(DrivingHudTest, ControlSchemeIsStoredAndHighlightedOnlyForKnownSchemes) {
    PlayerPrefs::SetInt(keys::kControl, 2);
    StartLevel();
    GameManager& g = gm();
    EXPECT_TRUE(g.SelectedImagebg[2]->activeSelf()) << "the stored scheme is applied at level start";

    g.ChangeControles(1);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::kControl), 1);
    EXPECT_FALSE(g.SelectedImagebg[0]->activeSelf());
    EXPECT_TRUE(g.SelectedImagebg[1]->activeSelf());
    EXPECT_FALSE(g.SelectedImagebg[2]->activeSelf());
    EXPECT_EQ(g.mobileControls->controlScheme(), 1) << "tilt steering selected";

    // Scheme 5 has no highlight among the three, so every highlight goes off while the stored
    // scheme 1 stays in force.
    g.ChangeControles(5);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::kControl), 1) << "an unknown scheme stores nothing";
    for (auto& h : g.SelectedImagebg) EXPECT_FALSE(h->activeSelf());
    EXPECT_EQ(g.mobileControls->controlScheme(), 1) << "the stored scheme is re-applied";
}

TEST_F(DrivingHudTest, SwitchCamWrapsAndTheFieldOfViewActsOnTheCurrentCameraOnly) {
    StartLevel();
    GameManager& g = gm();
    // Kept from before the slider moves, so the untouched cameras can be compared with their own
    // starting values.
    std::vector<float> builtFov;
    for (auto& c : g.allCams) builtFov.push_back(c->fieldOfView);
    ASSERT_EQ(builtFov.size(), 3u) << "behind, high and close";
    std::vector<int> logged;
    // Four switches over three cameras give 1, 2, 0, 1: the third wraps, and the fourth leaves
    // camera 1 current for the field of view check below.
    for (int i = 0; i < 4; ++i) {
        ty::Log::ClearCapture();
        g.SwitchCam();
        // SwitchCam's last log line must be the bare index of the new camera; std::stoi throws on
        // text that does not start with a number.
        logged.push_back(std::stoi(ty::Log::Captured().back().text));
        int enabled = 0;
        for (auto& c : g.allCams) enabled += c->enabled() ? 1 : 0;
        EXPECT_EQ(enabled, 1) << "exactly one driving camera";
        EXPECT_TRUE(g.allCams[static_cast<size_t>(logged.back())]->enabled());
    }
    EXPECT_EQ(logged, (std::vector<int>{1, 2, 0, 1}));

    g.camFarViewSlider->SetValueWithoutNotify(45.0f);
    // Called by hand because SetValueWithoutNotify does not trigger the slider's handler.
    g.ChangeCameraFarView();
    EXPECT_FLOAT_EQ(g.allCams[1]->fieldOfView, 45.0f);
    EXPECT_FLOAT_EQ(g.allCams[0]->fieldOfView, builtFov[0]);
    EXPECT_FLOAT_EQ(g.allCams[2]->fieldOfView, builtFov[2]);
}

TEST_F(DrivingHudTest, SwitchCamWithASingleCameraStaysOnIt) {
    // Shrinks the list to camera 0, so the step to the next index has to wrap straight back to 0.
    extraContent = [](ty::Scene&, GameManager& g) { g.allCams.resize(1); };
    StartLevel();
    gm().SwitchCam();
    EXPECT_EQ(ty::Log::Captured().back().text, "0");
    EXPECT_TRUE(gm().allCams[0]->enabled());
}

TEST_F(DrivingHudTest, EngineButtonTogglesTheEngineObjectsAndPicture) {
    StartLevel();
    GameManager& g = gm();
    ty::Image& picture = *g.start_OffButton->gameObject().GetComponent<ty::Image>();
    // The level starts with the engine off: the player starts it.
    ASSERT_FALSE(g.IsEngineRunning);
    EXPECT_FALSE(g.start_engine->activeSelf());
    EXPECT_TRUE(g.off_engine->activeSelf());
    EXPECT_EQ(picture.sprite, g.off_sprite);
    g.TurnEngineOnandOff();
    EXPECT_TRUE(g.IsEngineRunning);
    EXPECT_TRUE(g.start_engine->activeSelf());
    EXPECT_FALSE(g.off_engine->activeSelf());
    EXPECT_EQ(picture.sprite, g.start_sprite);
    // The second press must undo each change of the first: flag, both engine objects and picture.
    g.TurnEngineOnandOff();
    EXPECT_FALSE(g.IsEngineRunning);
    EXPECT_FALSE(g.start_engine->activeSelf());
    EXPECT_TRUE(g.off_engine->activeSelf());
    EXPECT_EQ(picture.sprite, g.off_sprite);
}

}  // namespace
}  // namespace tytest
