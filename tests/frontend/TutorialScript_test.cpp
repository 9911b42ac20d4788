// The first level's tutorial: ring the start button, then the gas pedal, then the pause button;
// only on level 0 and once per program run.
#include <gtest/gtest.h>

#include "frontend/TutorialScript.h"
#include "progress/PrefKeys.h"
#include "support/LevelFixture.h"

namespace tytest {
namespace {

class TutorialTest : public LevelFixture {
protected:
    void SetUp() override {
        TutorialScript::count = 0;
        LevelFixture::SetUp();
        // The HUD's own order of the gas pedal and the engine button, as built (before the
        // tutorial's first step moves the engine button to the top).
        extraContent = [this](ty::Scene& s, GameManager&) {
            TutorialScript* t = nullptr;
            for (ty::GameObject* root : s.GetRootGameObjects())
                if (!t) t = root->GetComponent<TutorialScript>();
            ASSERT_TRUE(t && t->GasButton && t->startButton);
            builtGasIndex = t->GasButton->transform().GetSiblingIndex();
            builtStartIndex = t->startButton->transform().GetSiblingIndex();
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
    int builtGasIndex = -1;
    int builtStartIndex = -1;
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
    // The places the tutorial puts the two controls back to are the ones the HUD builds them at.
    EXPECT_EQ(builtGasIndex, 9);
    EXPECT_EQ(builtStartIndex, 10);
    TutorialScript& t = tutorial();
    t.OnStartButtonClicked();
    EXPECT_EQ(TutorialScript::count, 2);
    EXPECT_FALSE(IsLast(*t.startButton)) << "back among the HUD controls";
    EXPECT_TRUE(IsLast(*t.GasButton));
    EXPECT_TRUE(RingOver(*t.GasButton));
    EXPECT_TRUE(OverlayOn());

    t.ActivePauseButton();
    EXPECT_EQ(TutorialScript::count, 3);
    // The start button is back at its built place and the gas pedal below it, both under the
    // pause button; the pause button, built early in the HUD, leaves its place for the top and
    // so moves the pedal down to place 8.
    EXPECT_EQ(t.startButton->transform().GetSiblingIndex(), builtStartIndex) << "the HUD's own place again";
    EXPECT_EQ(t.GasButton->transform().GetSiblingIndex(), builtGasIndex - 1) << "put at its place, then moved down";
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
