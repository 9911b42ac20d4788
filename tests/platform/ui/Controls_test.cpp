// Controls under a finger: buttons click on release inside, pedals hold and can be held from
// code, sliders and scrollbars follow drags, and the tap check tells why a control is out of
// reach.
#include <stdexcept>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace tytest {
namespace {

// The tests put controls on the fixture's canvas, send them pointer events in screen pixels, and
// read back their state and what their listeners recorded. A press ties the finger to the control
// it landed on, and that control gets the later moves and the release even when the finger has
// left it. Each kind of control then treats the release in its own way: a button needs it over
// itself, a pedal lets go wherever it happens, and a scrollbar reports it. Controls at the canvas
// centre are hit through kMid or through literal pixel positions.
TEST_F(UiFixture, ButtonClicksOnlyOnReleaseOverItself) {
    auto& button = Control<ty::Button>(*canvasObject, "Play", {0, 0}, {200, 100});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    Down(kMid);
    EXPECT_EQ(clicks, 0) << "no click on press";
    EXPECT_TRUE(button.isPointerDown());
    // 50 px to the side is still inside, as the button is 200 wide and reaches 100 px each way.
    Up(kMid + glm::vec2(50, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isPointerDown());

    // Slide off before lifting: cancelled.
    Down(kMid);
    Move(kMid + glm::vec2(400, 0));
    Up(kMid + glm::vec2(400, 0));
    EXPECT_EQ(clicks, 1);

    // Pressed outside, released inside: not a click either.
    Down(kMid + glm::vec2(400, 0));
    Move(kMid);
    Up(kMid);
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    Tap(kMid);
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    Tap(kMid);
    EXPECT_EQ(clicks, 2);

    // Made non-interactable while held: no click at release.
    Down(kMid);
    button.SetInteractable(false);
    Up(kMid);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, DownAndUpQueuedInOneFrameStillClick) {
    auto& button = Control<ty::Button>(*canvasObject, "Play", {0, 0}, {200, 100});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // Both events are queued before a frame runs, so a button that only looked at the finger's
    // state once per frame would miss this tap.
    Pointer(ty::InputEvent::Type::PointerDown, kMid);
    Pointer(ty::InputEvent::Type::PointerUp, kMid);
    Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, CoveringElementSwallowsThePressAndAChildLabelPassesItOn) {
    auto& button = Control<ty::Button>(*canvasObject, "Start", {0, 0}, {200, 100});
    Element(button.gameObject(), "Caption", {0, 0}, {100, 40});  // a label on the button
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Tap(kMid);
    EXPECT_EQ(clicks, 1) << "the caption belongs to the button";

    // Created after the button, the overlay is a later sibling and so lies above it, although it
    // has no control of its own to react to the press.
    ty::GameObject& overlay = Element(*canvasObject, "Overlay", {0, 0}, {1280, 720});
    Tap(kMid);
    EXPECT_EQ(clicks, 1) << "the overlay above the button takes the press";

    // Bringing the button to the front makes it usable again.
    button.transform().SetAsLastSibling();
    Tap(kMid);
    EXPECT_EQ(clicks, 2);
    overlay.SetActive(false);
}

TEST_F(UiFixture, CanTapExplainsWhatStopsATap) {
    auto& button = Control<ty::Button>(*canvasObject, "Pause", {0, 0}, {100, 100});
    // This one has an image but no control on it.
    ty::GameObject& picture = Element(*canvasObject, "Picture", {400, 0}, {100, 100});
    std::string why;
    EXPECT_TRUE(ui->CanTap(button.gameObject(), why)) << why;

    EXPECT_FALSE(ui->CanTap(picture, why));
    EXPECT_EQ(why, "is not a UI control");

    // Each obstacle below is undone before the next is set up, because CanTap reports a single
    // reason and a leftover one could hide the reason being tested.
    button.SetInteractable(false);
    EXPECT_FALSE(ui->CanTap(button.gameObject(), why));
    EXPECT_EQ(why, "is not interactable");
    button.SetInteractable(true);

    ty::GameObject& cover = Element(*canvasObject, "Dimmer", {0, 0}, {300, 300});
    EXPECT_FALSE(ui->CanTap(button.gameObject(), why));
    EXPECT_EQ(why, "is covered by Dimmer");
    cover.SetActive(false);

    // With its own image out of the raycast and the cover hidden, nothing is left to hit at the
    // button's centre, which gives a different reason from being covered.
    button.gameObject().GetComponent<ty::Image>()->raycastTarget = false;
    EXPECT_FALSE(ui->CanTap(button.gameObject(), why));
    EXPECT_EQ(why, "has no raycast target at its centre");
    button.gameObject().GetComponent<ty::Image>()->raycastTarget = true;

    // 2000 units to the right is far beyond half the canvas width of 640.
    button.gameObject().GetComponent<ty::RectTransform>()->anchoredPosition = {2000, 0};
    EXPECT_FALSE(ui->CanTap(button.gameObject(), why));
    EXPECT_NE(why.find("off screen"), std::string::npos) << why;
    button.gameObject().GetComponent<ty::RectTransform>()->anchoredPosition = {0, 0};

    button.gameObject().SetActive(false);
    EXPECT_FALSE(ui->CanTap(button.gameObject(), why));
    EXPECT_EQ(why, "is inactive");
}

TEST_F(UiFixture, ListenerThatThrowsIsLoggedAndTheFrameGoesOn) {
    auto& bad = Control<ty::Button>(*canvasObject, "Bad", {-200, 0}, {100, 100});
    auto& good = Control<ty::Button>(*canvasObject, "Good", {200, 0}, {100, 100});
    bad.onClick.AddListener([] { throw std::runtime_error("boom"); });
    int clicks = 0;
    good.onClick.AddListener([&] { ++clicks; });
    Tap(ty::UiModule::ScreenCenterOf(bad.gameObject()));
    int errors = 0;
    // Counts only the errors that carry this message, so other log lines do not matter, and
    // expects the exception to be logged exactly once.
    for (const ty::LogLine& l : ty::Log::Captured())
        if (l.level == ty::LogLevel::Error && l.text.find("boom") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    // The pressed state has to be cleared even though the click listener threw during the release.
    EXPECT_FALSE(bad.isPointerDown());
    // A tap on a second button shows that input still works after the exception.
    Tap(ty::UiModule::ScreenCenterOf(good.gameObject()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, PedalHoldsWhileTheFingerIsDownAndCodeCanHoldIt) {
    auto& pedal = Control<ty::HoldButton>(*canvasObject, "GasPedal", {0, 0}, {100, 200});
    int pressed = 0, released = 0;
    pedal.onPressed.AddListener([&] { ++pressed; });
    pedal.onReleased.AddListener([&] { ++released; });

    Down(kMid);
    EXPECT_TRUE(pedal.isPressed());
    // The vehicle kit reads pedals through their pressable interface.
    ty::IPressable& pressable = pedal;
    EXPECT_TRUE(pressable.IsPressed());
    Step(30);
    Move(kMid + glm::vec2(500, 0));  // sliding off keeps it down
    EXPECT_TRUE(pedal.isPressed());
    Up(kMid + glm::vec2(500, 0));
    EXPECT_FALSE(pedal.isPressed());
    // The counts are read before code starts to hold the pedal, so they cover the finger alone:
    // one press and one release, with nothing added by the 30 frames or the slide.
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);

    // Brake override: stays pressed over frames until code clears it.
    pedal.SetPressed(true);
    Step(60);
    EXPECT_TRUE(pedal.isPressed());
    pedal.SetPressed(false);
    EXPECT_FALSE(pedal.isPressed());

    // ... or until a real release on the pedal.
    pedal.SetPressed(true);
    // Here the tap's release ends a hold that code began, so a caller that wants the pedal kept
    // down must set it again after such a tap.
    Tap(kMid);
    EXPECT_FALSE(pedal.isPressed());

    // A finger elsewhere does not release it.
    pedal.SetPressed(true);
    Tap(kMid + glm::vec2(500, 0));
    EXPECT_TRUE(pedal.isPressed());
    // Clears the hold from code first; otherwise the pedal would count as pressed below whether or
    // not the finger still held it.
    pedal.SetPressed(false);

    // Hidden while held (the HUD goes): lifting the finger still releases it.
    Down(kMid);
    pedal.gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(pedal.isPressed());
    Up(kMid);
    EXPECT_FALSE(pedal.isPressed());
}

TEST_F(UiFixture, TwoFingersOnOnePedalReleaseWithTheLast) {
    auto& pedal = Control<ty::HoldButton>(*canvasObject, "BrakePedal", {0, 0}, {200, 200});
    Down(kMid, 0);
    Down(kMid + glm::vec2(20, 0), 1);
    // Finger 1 is still down, so the pedal has to keep track of its fingers by id and not let go
    // at the first release.
    Up(kMid, 0);
    EXPECT_TRUE(pedal.isPressed());
    Up(kMid + glm::vec2(20, 0), 1);
    EXPECT_FALSE(pedal.isPressed());
}

TEST_F(UiFixture, SliderFollowsTheFingerAndClampsToItsRange) {
    auto& slider = Control<ty::Slider>(*canvasObject, "FovSlider", {0, 0}, {400, 40});
    slider.SetMinValue(20.0f);
    slider.SetMaxValue(80.0f);
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The track is 400 px wide around x = 640, so it runs from 440 to 840: (540 - 440) / 400 =
    // 0.25, and 20 + 0.25 * 60 = 35.
    Down({540, 360});  // a quarter along
    EXPECT_NEAR(slider.value(), 35.0f, 1e-3f);
    Move({740, 360});
    EXPECT_NEAR(slider.value(), 65.0f, 1e-3f);
    // y = 300 is also above or below the 40 px high slider; the drag goes on and only x sets the
    // value.
    Move({2000, 300});  // far beyond the end
    EXPECT_FLOAT_EQ(slider.value(), 80.0f);
    Move({-50, 300});
    EXPECT_FLOAT_EQ(slider.value(), 20.0f);
    Up({-50, 300});
    // One notification per change, with the clamped values 80 and 20 and not what the finger's
    // position would give.
    EXPECT_EQ(seen, (std::vector<float>{35.0f, 65.0f, 80.0f, 20.0f}));

    slider.SetValue(1000.0f);
    EXPECT_FLOAT_EQ(slider.value(), 80.0f);
    slider.SetValueWithoutNotify(50.0f);
    EXPECT_FLOAT_EQ(slider.value(), 50.0f);
    // SetValue added the fifth entry; SetValueWithoutNotify added none.
    EXPECT_EQ(seen.size(), 5u);
    slider.SetMaxValue(40.0f);  // narrowing the range re-clamps
    EXPECT_FLOAT_EQ(slider.value(), 40.0f);

    slider.SetWholeNumbers(true);
    slider.SetMaxValue(80.0f);
    Down({549, 360});  // 27.25% along -> 36.35 -> 36
    EXPECT_FLOAT_EQ(slider.value(), 36.0f);
    Up({549, 360});

    slider.SetInteractable(false);
    Down({740, 360});
    // An enabled slider would have jumped to 65 for this press.
    EXPECT_FLOAT_EQ(slider.value(), 36.0f);
}

TEST_F(UiFixture, SliderHandleKeepsItsGrabOffsetAndShowsTheValue) {
    auto& slider = Control<ty::Slider>(*canvasObject, "Music", {0, 0}, {400, 40});
    auto& area = ty::RectTransform::Of(slider.gameObject().CreateChild("Handle Slide Area"));
    // The area fills the slider, so the handle's centre travels the whole track, from 440 to 840.
    area.Stretch();
    ty::GameObject& handleObject = Element(area.gameObject(), "Handle", {0, 0}, {20, 40});
    // With a handle set, a press on it keeps its distance to the finger; the slider in the test
    // above has none, and its value jumps to the finger.
    slider.handleRect = ty::Ref<ty::RectTransform>(handleObject.GetComponent<ty::RectTransform>());
    slider.SetValue(0.5f);
    EXPECT_NEAR(slider.handleRect->GetScreenCenter().x, 640.0f, 1e-3f);

    Down({645, 360});  // on the handle, 5 px right of its centre: no jump
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    // The 5 px grab offset is taken off again: 745 - 5 = 740, and (740 - 440) / 400 = 0.75.
    Move({745, 360});
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
    EXPECT_NEAR(slider.handleRect->GetScreenCenter().x, 740.0f, 1e-3f);
    Up({745, 360});
}

TEST_F(UiFixture, ScrollbarDragMovesTheHandleAndReportsThePointerUp) {
    auto& bar = Control<ty::Scrollbar>(*canvasObject, "gearScrollbar", {0, 0}, {400, 60});
    ty::GameObject& handleObject = Element(bar.gameObject(), "handle", {0, 0}, {0, 0});
    auto* handle = handleObject.GetComponent<ty::RectTransform>();
    handle->SetAnchors({0, 0}, {0, 1});
    bar.handleRect = ty::Ref<ty::RectTransform>(handle);
    // A size of 0.5 makes the handle 200 px wide on the 400 px track, which leaves 200 px of
    // travel for values 0 to 1.
    bar.SetSize(0.5f);
    bar.SetValue(0.0f);
    // Handle covers the left half of the track: 440..640.
    EXPECT_NEAR(handle->screenRect().min.x, 440.0f, 1e-3f);
    EXPECT_NEAR(handle->screenRect().max.x, 640.0f, 1e-3f);

    // The gear selector snaps to an end when the finger lifts.
    int ups = 0;
    // The listener sets the value from inside the pointer-up event, so the bar has to accept a
    // change while it is reporting.
    bar.onPointerUp.AddListener([&] {
        ++ups;
        bar.SetValue(bar.value() <= 0.5f ? 0.0f : 1.0f);
    });

    Down({540, 360});  // grab the handle at its centre
    Move({680, 360});  // 140 of 200 px of travel
    EXPECT_NEAR(bar.value(), 0.7f, 1e-4f);
    // During the drag the value follows the finger freely; the snap waits for the release, when
    // 0.7 becomes 1.
    EXPECT_EQ(ups, 0);
    Up({680, 360});
    EXPECT_EQ(ups, 1);
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    EXPECT_NEAR(handle->screenRect().min.x, 640.0f, 1e-3f);

    // Released away from the bar still counts: the finger held the bar.
    Down({740, 360});
    Move({540, 100});
    Up({540, 100});
    EXPECT_EQ(ups, 2);
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);

    // A press somewhere else never reports to the bar.
    Tap({100, 100});
    EXPECT_EQ(ups, 2);

    // Three steps allow 0, 0.5 and 1, and 0.3 is nearer to 0.5 than to 0.
    bar.SetNumberOfSteps(3);
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsCheck) {
    auto& toggle = Control<ty::Toggle>(*canvasObject, "Vibration", {0, 0}, {100, 100});
    ty::GameObject& check = Element(toggle.gameObject(), "Check", {0, 0}, {50, 50});
    toggle.graphic = ty::Ref<ty::GameObject>(&check);
    // Sets a known starting state before the listener is added, so the first tap must report true.
    toggle.SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Tap(kMid);
    Tap(kMid);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The second tap switched the toggle off again, and the check mark's object is deactivated
    // with it.
    EXPECT_FALSE(check.activeSelf());
}

TEST_F(UiFixture, ControlTintFollowsItsState) {
    auto& button = Control<ty::Button>(*canvasObject, "Home", {0, 0}, {100, 100});
    auto* image = button.gameObject().GetComponent<ty::Image>();
    // A base colour other than white tells a tint multiplied into the image's colour from one that
    // replaces it.
    image->color = {1, 0, 0, 1};
    Down(kMid);
    // The tint shows only in drawColor; color keeps the base value, so each state multiplies from
    // the same start and tints do not build up.
    EXPECT_EQ(image->drawColor(), image->color * button.colors.pressedColor);
    Up(kMid);
    EXPECT_EQ(image->drawColor(), image->color * button.colors.normalColor);
    button.SetInteractable(false);
    Step();
    EXPECT_EQ(image->drawColor(), image->color * button.colors.disabledColor);
}

}  // namespace
}  // namespace tytest
