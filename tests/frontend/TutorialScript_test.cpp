// The first level's tutorial: ring the start button, then the gas pedal, then the pause button;
// only on level 0 and once per program run.
#include <gtest/gtest.h>

#include "frontend/TutorialScript.h"
#include "progress/PrefKeys.h"
#include "support/CompactLevelScene.h"

namespace tytest {
namespace {

class TutorialTest : public CompactLevelFixture {
protected:
    void SetUp() override {
        TutorialScript::count = 0;
        CompactLevelFixture::SetUp();
        extraContent = [](ty::Scene& s, GameManager& g) {
            ty::GameObject& hud = g._canvas->gameObject().CreateChild("TutorialHud");
            ty::RectTransform::Of(hud).Stretch();
            for (int i = 0; i < 9; ++i) Element(hud, "filler" + std::to_string(i), {-600.0f + 20 * i, 300}, {10, 10});
            ty::GameObject& gas = Element(hud, "GasButton", {500, -250}, {120, 160});
            gas.AddComponent<ty::HoldButton>();
            ty::GameObject& start = Element(hud, "startButton", {300, -250}, {120, 120});
            start.AddComponent<ty::Button>();
            ty::GameObject& pause = Element(hud, "pauseButton", {580, 300}, {80, 80});
            pause.AddComponent<ty::Button>();
            ty::GameObject& overlay = Element(hud, "StartButtonTutorialBG", {0, 0}, {1280, 720});
            overlay.SetActive(false);
            ty::GameObject& ring = Element(hud, "circleImage", {0, 0}, {200, 200});
            ring.GetComponent<ty::Image>()->raycastTarget = false;
            ring.SetActive(false);
            auto& t = s.CreateObject("Tutorial").AddComponent<TutorialScript>();
            t.StartButtonTutorialBG = &overlay;
            t.circleImage = &ring;
            t.startButton = &start;
            t.GasButton = &gas;
            t.pauseButton = &pause;
        };
    }
    TutorialScript& tutorial() { return *TutorialScript::instance; }
    bool OverlayOn() { return tutorial().StartButtonTutorialBG->activeSelf() && tutorial().circleImage->activeSelf(); }
    bool OverlayOff() { return !tutorial().StartButtonTutorialBG->activeSelf() && !tutorial().circleImage->activeSelf(); }
    bool RingOver(ty::GameObject& control) {
        glm::vec2 a = ty::RectTransform::ScreenRectOf(*tutorial().circleImage).center();
        glm::vec2 b = ty::RectTransform::ScreenRectOf(control).center();
        return glm::length(a - b) < 0.5f;
    }
    bool IsLast(ty::GameObject& control) {
        return control.transform().GetSiblingIndex() == control.transform().parent()->childCount() - 1;
    }
    bool Reachable(ty::GameObject& control) {
        std::string why;
        return ty::UiModule::Current()->CanTap(control, why);
    }
};

TEST_F(TutorialTest, FirstLevelRingsTheStartButtonAboveTheOverlay) {
    StartLevel();
    EXPECT_EQ(TutorialScript::count, 1);
    EXPECT_TRUE(OverlayOn());
    ty::GameObject& start = *tutorial().startButton;
    EXPECT_TRUE(RingOver(start));
    EXPECT_TRUE(IsLast(start));
    EXPECT_TRUE(Reachable(start)) << "drawn above the overlay and usable";
    EXPECT_FALSE(Reachable(*tutorial().pauseButton)) << "the overlay covers the other controls";
    EXPECT_TRUE(ty::PlayerPrefs::HasKey(keys::kOnceActivated));
    EXPECT_EQ(ty::PlayerPrefs::GetInt(keys::kOnceActivated, 5), 0);
}

TEST_F(TutorialTest, OtherLevelsShowNothing) {
    ty::PlayerPrefs::SetInt(keys::kCurrentLevel, 2);
    StartLevel();
    EXPECT_EQ(TutorialScript::count, 0);
    EXPECT_TRUE(OverlayOff());
}

TEST_F(TutorialTest, StepsMoveFromStartToGasToPauseAndRestoreTheHudOrder) {
    StartLevel();
    TutorialScript& t = tutorial();
    t.OnStartButtonClicked();
    EXPECT_EQ(TutorialScript::count, 2);
    EXPECT_FALSE(IsLast(*t.startButton)) << "back among the HUD controls";
    EXPECT_TRUE(IsLast(*t.GasButton));
    EXPECT_TRUE(RingOver(*t.GasButton));
    EXPECT_TRUE(OverlayOn());

    t.ActivePauseButton();
    EXPECT_EQ(TutorialScript::count, 3);
    EXPECT_EQ(t.GasButton->transform().GetSiblingIndex(), 9);
    EXPECT_EQ(t.startButton->transform().GetSiblingIndex(), 10) << "the HUD's own order again";
    EXPECT_TRUE(IsLast(*t.pauseButton));
    EXPECT_TRUE(RingOver(*t.pauseButton));
    EXPECT_TRUE(Reachable(*t.pauseButton));

    t.OnBtnClickHidePanel();
    EXPECT_TRUE(OverlayOff());
    t.OnStartButtonClicked();
    EXPECT_EQ(TutorialScript::count, 3) << "step 3 is final";
    EXPECT_TRUE(OverlayOff());
}

TEST_F(TutorialTest, AnOperationInTheWrongStepHidesTheRingAndKeepsTheStep) {
    StartLevel();
    tutorial().ActivePauseButton();
    EXPECT_EQ(TutorialScript::count, 1);
    EXPECT_TRUE(OverlayOff());
    tutorial().OnStartButtonClicked();
    EXPECT_EQ(TutorialScript::count, 2);
    EXPECT_TRUE(RingOver(*tutorial().GasButton));
}

TEST_F(TutorialTest, RestartingLevelZeroInTheSameRunShowsNothing) {
    StartLevel();
    tutorial().OnStartButtonClicked();
    tutorial().ActivePauseButton();
    tutorial().OnBtnClickHidePanel();
    gm().Restart();
    ASSERT_TRUE(RunUntilSceneReplaced(2));
    EXPECT_EQ(TutorialScript::count, 3);
    EXPECT_TRUE(OverlayOff());
}

}  // namespace
}  // namespace tytest
