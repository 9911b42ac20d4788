/*
 * Runs the menu's level selection from different stored unlock counts and checks which buttons
 * open, how a choice leads to the level scene, and that cash changes still work once the menu is
 * gone. Small fixtures put their count into the store through Seed, so the buttons already reflect
 * it when a test begins. A chosen level stays pending until Simulate or Step moves time on.
 * Results are read from the saved preferences, the captured log and the active scene's build
 * index, which is 1 in the menu and 2 in the level scene.
 */
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/MenuSceneFixture.h"

namespace tytest {
namespace {

using LevelManagerTest = MenuSceneTest;

TEST_F(LevelManagerTest, FreshStoreOpensOnlyTheFirstLevel) {
    const auto& buttons = levels().LevelButtons;
    ASSERT_GE(buttons.size(), 24u);
    EXPECT_TRUE(buttons[0]->interactable());
    EXPECT_TRUE(buttons[0]->transform().GetChild(0)->gameObject().activeSelf());
    // A closed level shows in two places, the button's interactable flag and its first child, and
    // both must agree.
    for (size_t i = 1; i < buttons.size(); ++i) {
        EXPECT_FALSE(buttons[i]->interactable()) << i;
        EXPECT_FALSE(buttons[i]->transform().GetChild(0)->gameObject().activeSelf()) << i;
    }
}

// A count larger than the list must open the buttons there are and not run past the end.
class UnlockedBeyondTheLastLevel : public MenuSceneTest {
    void Seed(ty::PrefStore& s) override { s.SetInt("UnlockedLevels", 500); }
};

TEST_F(UnlockedBeyondTheLastLevel, EveryButtonIsOpen) {
    ASSERT_GE(levels().LevelButtons.size(), 24u);
    for (auto& b : levels().LevelButtons) {
        EXPECT_TRUE(b->interactable());
        EXPECT_TRUE(b->transform().GetChild(0)->gameObject().activeSelf());
    }
}

class NegativeUnlockedLevels : public MenuSceneTest {
    void Seed(ty::PrefStore& s) override { s.SetInt("UnlockedLevels", -7); }
};

// A damaged count reads as none unlocked beyond the first: level 1 stays open.
TEST_F(NegativeUnlockedLevels, OpensTheFirstLevelAndWarns) {
    const auto& buttons = levels().LevelButtons;
    ASSERT_GE(buttons.size(), 2u);
    EXPECT_TRUE(buttons[0]->interactable());
    EXPECT_FALSE(buttons[1]->interactable());
    ty::Log::ClearCapture();
    // The locks were already set once from -7 when the menu came up; calling this after clearing
    // the log ties the warning to this call.
    levels().UpdateLeveLocks();
    EXPECT_TRUE(Logged("warning: stored \"UnlockedLevels\" -7 is below 0; using 0"));
    EXPECT_TRUE(buttons[0]->interactable());
}

// The count leaves out the first level, which is open even at 0, so 2 opens indexes 0 to 2.
class ThreeLevelsOpen : public MenuSceneTest {
    void Seed(ty::PrefStore& s) override { s.SetInt("UnlockedLevels", 2); }
};

TEST_F(ThreeLevelsOpen, TappingLevelFourRecordsItAndLoadsTheLevelSceneThreeSecondsLater) {
    // Level index 4 is still locked here; the operation itself starts whichever level it gets.
    levels().SelectLevel(4);
    EXPECT_EQ(ty::PlayerPrefs::GetInt("currentlevel"), 4);
    EXPECT_TRUE(Logged("loading level 4"));
    EXPECT_TRUE(Logged("ADCalling.LoadingPanel"));
    EXPECT_TRUE(Logged("Logging an Event: USER_is_Loading_Level_4"));
    EXPECT_TRUE(menu().loadingPanel->activeInHierarchy());

    // The checks at 2.9 s and 3.1 s close in on the three second delay from both sides; the
    // further second leaves time for the scene load.
    Simulate(2.9f);
    EXPECT_FALSE(Logged("ADCalling.MenuBack"));
    EXPECT_EQ(ty::SceneManager::GetActiveScene().buildIndex(), 1);
    Simulate(0.2f);
    EXPECT_TRUE(Logged("ADCalling.MenuBack"));
    Simulate(1.0f);
    EXPECT_EQ(ty::SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_FALSE(MainMenu::instance);  // the menu went with its scene
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

TEST_F(ThreeLevelsOpen, AChoiceWhileALoadIsPendingIsIgnored) {
    ASSERT_GE(levels().LevelButtons.size(), 3u);
    menu().ShowModeSelection();
    menu().ShowLevelSelectionPanel();
    Step();
    ty::Log::ClearCapture();
    Tap(levels().LevelButtons[1]->gameObject());
    EXPECT_EQ(ty::PlayerPrefs::GetInt("currentlevel"), 1);
    // Index 2 is open in this fixture, so it is the pending load of level 1 that turns this choice
    // away and not a lock.
    levels().SelectLevel(2);
    EXPECT_EQ(ty::PlayerPrefs::GetInt("currentlevel"), 1);
    EXPECT_EQ(CountLogged("USER_is_Loading_Level_"), 1);
    Simulate(4.0f);
    EXPECT_EQ(ty::SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_EQ(CountLogged("ADCalling.MenuBack"), 1);
}

TEST_F(ThreeLevelsOpen, LoadingBarFillsWithTheLoad) {
    levels().SelectLevel(0);
    ty::Slider& bar = *menu().loadingSlider;
    Simulate(3.0f);
    float last = bar.value();
    bool rose = false;
    while (ty::SceneManager::GetActiveScene().buildIndex() == 1 && MainMenu::instance) {
        Step();
        // The slider belongs to the menu scene, so bar must not be read once a step has taken the
        // menu away.
        if (!MainMenu::instance) break;
        EXPECT_GE(bar.value(), last);
        rose = rose || bar.value() > last;
        last = bar.value();
        EXPECT_LE(last, 1.0f);
    }
    // The checks in the loop also pass for a bar that never moves; this one demands real progress.
    EXPECT_TRUE(rose);
}

using CashManagerTest = MenuSceneTest;

// The 4.5 s cover the three second delay and the load, so the menu and its labels are gone when
// the cash changes. The balance starts at 0, and 0 + 500 - 200 = 300 must be in the file as well
// as in memory.
TEST_F(CashManagerTest, CreditWithoutALiveMenuSavesAndTouchesNoLabel) {
    levels().SelectLevel(0);
    Simulate(4.5f);
    ASSERT_EQ(ty::SceneManager::GetActiveScene().buildIndex(), 2);
    CashManager::Instance->CashCredit(500);
    CashManager::Instance->CashDebit(200);
    EXPECT_EQ(CashManager::Instance->CheckCash(), 300);
    std::map<std::string, ty::PrefStore::Value> saved;
    std::string error;
    ASSERT_TRUE(ty::PrefStore::ReadFile(store.path(), saved, error)) << error;
    EXPECT_EQ(std::get<int32_t>(saved.at("coins")), 300);
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

}  // namespace
}  // namespace tytest
