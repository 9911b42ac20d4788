// Keyboard and gamepad use of the UI: the focus moves to the nearest reachable control in the
// pressed direction, A or Enter press it, B or Escape go back, and the ring shows only while
// the keys or the pad are in use.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Slider.h"

namespace tytest {
namespace {

class FocusTest : public UiFixture {
protected:
    // Two rows: A B C on top, D below B; a slider below D.
    void SetUp() override {
        UiFixture::SetUp();
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) buttons.push_back(&Control<ty::Button>(*canvasObject, names[i], {-300.0f + 300.0f * i, 150.0f}, {160, 80}));
        buttons.push_back(&Control<ty::Button>(*canvasObject, "D", {0.0f, -50.0f}, {160, 80}));
        slider = &Control<ty::Slider>(*canvasObject, "S", {0.0f, -200.0f}, {300, 40});
        slider->SetValueWithoutNotify(0.5f);
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->onClick.AddListener([this, i] { clicks += buttons[i]->gameObject().name(); });
        nav = &canvasObject->AddComponent<ty::FocusNavigator>();
        nav->onBack.AddListener([this] { ++backs; });
        Step();
    }
    // A press and release, a frame each.
    void Press(ty::InputEvent::Type down, ty::InputEvent::Type up, const char* name) {
        for (ty::InputEvent::Type t : {down, up}) {
            ty::InputEvent e{t};
            e.key = name;
            ty::Input::Push(e);
            Step();
        }
    }
    void Pad(const char* button) {
        Press(ty::InputEvent::Type::GamepadButtonDown, ty::InputEvent::Type::GamepadButtonUp, button);
    }
    void Key(const char* key) { Press(ty::InputEvent::Type::KeyDown, ty::InputEvent::Type::KeyUp, key); }
    std::string Focused() { return nav->focused() ? nav->focused()->gameObject().name() : "none"; }

    std::vector<ty::Button*> buttons;
    ty::Slider* slider = nullptr;
    ty::FocusNavigator* nav = nullptr;
    std::string clicks;
    int backs = 0;
};

TEST_F(FocusTest, ThePadMovesTheFocusPressesAndGoesBack) {
    EXPECT_FALSE(nav->ringShown());
    Pad("dpright");  // the first press only shows the focus, on the first control in reading order
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(nav->ringShown());
    struct Step {
        const char* button;
        const char* focus;
    } steps[] = {{"dpright", "B"}, {"dpright", "C"}, {"dpright", "C"}, {"dpdown", "D"},
                 {"dpup", "B"},    {"dpleft", "A"},  {"dpdown", "D"},  {"dpdown", "S"}};
    for (const Step& s : steps) {
        Pad(s.button);
        EXPECT_EQ(Focused(), s.focus) << "after " << s.button;
    }
    Pad("dpright");  // a focused slider takes left and right
    EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
    Pad("dpup");
    Pad("a");
    EXPECT_EQ(clicks, "D");
    Pad("b");
    EXPECT_EQ(backs, 1);
}

TEST_F(FocusTest, KeysDoTheSameAndAPointerPressHidesTheRing) {
    Key("Return");  // shows the focus without pressing
    EXPECT_EQ(clicks, "");
    Key("Right");
    Key("Return");
    EXPECT_EQ(clicks, "B");
    Key("Escape");
    EXPECT_EQ(backs, 1);
    Tap({1200.0f, 40.0f});  // a finger on empty space
    EXPECT_FALSE(nav->ringShown());
    Key("Left");  // shows it again where it was
    EXPECT_EQ(Focused(), "B");
    EXPECT_TRUE(nav->ringShown());
}

TEST_F(FocusTest, TheFocusSkipsWhatIsCoveredInactiveOrNotInteractableAndHeldStickRepeats) {
    buttons[1]->SetInteractable(false);  // B
    Pad("dpright");
    Pad("dpright");
    EXPECT_EQ(Focused(), "C");
    // A panel over the top row leaves only what is above it reachable.
    ty::GameObject& panel = Element(*canvasObject, "Panel", {0.0f, 150.0f}, {1000, 200});
    Step();
    Pad("dpleft");
    EXPECT_EQ(Focused(), "D") << "the covered focus moves to what is reachable";
    panel.SetActive(false);
    Pad("dpup");
    EXPECT_EQ(Focused(), "A") << "of two equally near, the earlier control";
    ty::InputEvent stick{ty::InputEvent::Type::GamepadAxis};
    stick.key = "leftx";
    stick.vector.x = 0.9f;
    ty::Input::Push(stick);
    Step();
    EXPECT_EQ(Focused(), "C") << "B is not interactable";
    // Held, the stick moves once, then repeats after a pause.
    buttons[1]->SetInteractable(true);
    stick.vector.x = -0.9f;
    ty::Input::Push(stick);
    Step();
    EXPECT_EQ(Focused(), "B");
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(Focused(), "B");
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(Focused(), "A");
}

}  // namespace
}  // namespace tytest

namespace tytest {
namespace {

// A big button with a tall card to its right and a row of small buttons below and to the right
// (the main menu's PLAY, the offer card and the bottom row): Right goes to the card in line with
// it, however near the small button's centre is; the row below is reached with Down.
class FocusInLineTest : public UiFixture {};

TEST_F(FocusInLineTest, TheControlInLineWinsOverANearerOneOffToTheSide) {
    auto& play = Control<ty::Button>(*canvasObject, "Play", {0.0f, -165.0f}, {380, 110});
    Control<ty::Button>(*canvasObject, "Card", {440.0f, -150.0f}, {250, 170});
    Control<ty::Button>(*canvasObject, "Small", {125.0f, -298.0f}, {226, 64});
    auto& nav = canvasObject->AddComponent<ty::FocusNavigator>();
    Step();
    nav.Focus(&play);
    EXPECT_TRUE(nav.Move({1.0f, 0.0f}));
    EXPECT_EQ(nav.focused()->gameObject().name(), "Card");
    nav.Focus(&play);
    EXPECT_TRUE(nav.Move({0.0f, -1.0f}));
    EXPECT_EQ(nav.focused()->gameObject().name(), "Small");
    EXPECT_FALSE(nav.Move({0.0f, -1.0f})) << "nothing below the bottom row";
}

}  // namespace
}  // namespace tytest
