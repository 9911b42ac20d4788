// One level attempt: start settings, the win timeline and payouts, fail and revive, pause, the
// ways out of the level and the message box.
#include <map>

#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "ads/AdKeys.h"
#include "progress/PrefKeys.h"
#include "content/TruckCatalog.h"

namespace tytest {
namespace {

using ty::PlayerPrefs;

// Each test stores its preferences first and then loads the level scene, because the level and
// truck are picked while that scene starts. It then calls GameManager's methods directly and reads
// the result from its scene objects, the preferences and the log. The win screen and the message
// box run on timers, so those tests step simulated time to just before and just after each moment.
// The loops start a fresh level on every pass, but preferences carry over and have to be set
// again.
class GameManagerTest : public LevelFixture {};

TEST_F(GameManagerTest, LevelStartShowsStoredLevelAndTruckAtItsStartPose) {
    PlayerPrefs::SetInt(keys::kCurrentLevel, 2);
    PlayerPrefs::SetInt(keys::kSelectedTruck, 1);
    PlayerPrefs::SetString(adkeys::kRect1, "rect-unit-7");
    // The test courses all start at their origin facing ahead: turn and move the third one's start
    // so the truck can only get there from it.
    extraContent = [](ty::Scene&, GameManager& g) {
        // Index 2 matches the level stored above. Position and turn both differ from the other
        // starts, so a truck placed by the wrong entry fails the checks on x, z or the turn; the
        // height is not checked.
        g.playerStartPostion[2]->SetPosition({6.0f, 0.3f, 10.0f});
        g.playerStartPostion[2]->SetEulerAngles({0.0f, 180.0f, 0.0f});
    };
    ty::SceneManager::LoadScene(2);
    Step(2);
    // Fatal on a mismatch, since the checks below index up to AllLevels[2].
    ASSERT_EQ(gm().AllLevels.size(), 3u) << "the three test courses";
    EXPECT_EQ(gm().allTrucks.size(), content::Trucks().size()) << "every truck of the catalogue";
    EXPECT_EQ(gm().currentLevelNumber, 2);
    EXPECT_EQ(gm().currentTruckIndex, 1);
    // The label counts from one while the stored level counts from zero, so 2 shows as "3".
    EXPECT_EQ(gm().levelNumber->text, "3");
    EXPECT_FALSE(gm().AllLevels[0]->activeSelf());
    EXPECT_FALSE(gm().AllLevels[1]->activeSelf());
    EXPECT_TRUE(gm().AllLevels[2]->activeSelf());
    EXPECT_FALSE(gm().allTrucks[0]->activeSelf());
    ASSERT_TRUE(gm().allTrucks[1]->activeSelf());
    glm::vec3 p = gm().allTrucks[1]->transform().position();
    EXPECT_NEAR(p.x, 6.0f, 1e-4f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    EXPECT_NEAR(gm().allTrucks[1]->transform().eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_TRUE(Logged("ADCalling.DestroyMenuAd")) << "hooks run at the first frame";
    ASSERT_TRUE(AdsManager::Instance->ViewOfSlot("rect1"));
    EXPECT_EQ(AdsManager::Instance->ViewOfSlot("rect1")->adUnitId(), "rect-unit-7");
}

TEST_F(GameManagerTest, LevelNumberShowsOneForTheFirstLevelAndFlagsAreCleared) {
    // The flags are static and outlive a scene, so they are raised here to prove that the level
    // start clears them, not that they merely began false.
    GameManager::IsLevelComplete = GameManager::IsLevelFail = GameManager::IsLevelPause = true;
    StartLevel();
    EXPECT_EQ(gm().levelNumber->text, "1");
    EXPECT_FALSE(GameManager::IsLevelComplete);
    EXPECT_FALSE(GameManager::IsLevelFail);
    EXPECT_FALSE(GameManager::IsLevelPause);
}

TEST_F(GameManagerTest, StoredIndicesOutsideTheScenePlayAsZeroWithAWarning) {
    // One index lies past the three courses and the other below zero, which covers both ends of
    // the range. Each falls back to 0 with its own warning line, hence two warnings and no error.
    PlayerPrefs::SetInt(keys::kCurrentLevel, 7);
    PlayerPrefs::SetInt(keys::kSelectedTruck, -3);
    ty::SceneManager::LoadScene(2);
    Step(2);
    EXPECT_EQ(gm().currentLevelNumber, 0);
    EXPECT_EQ(gm().currentTruckIndex, 0);
    EXPECT_TRUE(gm().AllLevels[0]->activeSelf());
    EXPECT_TRUE(gm().allTrucks[0]->activeSelf());
    EXPECT_EQ(LogLinesWith("warning: stored").size(), 2u);
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

TEST_F(GameManagerTest, TestLevelModePlaysTheComponentsLevelAndTruckAndStoresTheLevel) {
    testLevels = true;
    testLevel = 1;
    testTruck = 1;
    // The stored values differ from the test fields, so level 1 and truck 1 can only have come
    // from the component. The stored level is then overwritten with 1.
    PlayerPrefs::SetInt(keys::kCurrentLevel, 2);
    PlayerPrefs::SetInt(keys::kSelectedTruck, 0);
    StartLevel();
    EXPECT_EQ(gm().currentLevelNumber, 1);
    EXPECT_EQ(gm().currentTruckIndex, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::kCurrentLevel), 1);
    EXPECT_TRUE(gm().AllLevels[1]->activeSelf());
}

// Lives lost -> bonus label and coins paid.
struct Payout {
    // The coins paid are a fixed 500 plus the bonus: one life lost gives 500 + 400 = 900.
    int livesLost;
    const char* bonus;
    int coins;
};

TEST_F(GameManagerTest, WinTimelinePaysFewerCoinsForEveryLifeLost) {
    for (Payout p : {Payout{0, "500", 1000}, Payout{1, "400", 900}, Payout{2, "300", 800}}) {
        SCOPED_TRACE(p.livesLost);
        // Reset on every pass, because the payout of the pass before is still stored. The totals
        // come to 1050, 950 and 850.
        PlayerPrefs::SetInt(keys::kCoins, 50);
        StartLevel();
        // Set after the level start and before the win, which works out the bonus from it.
        gm().timesFailed = p.livesLost;
        GameManager::IsLevelComplete = true;
        gm().LevelComplete();

        EXPECT_TRUE(gm().BrakeButton->GetComponent<ty::HoldButton>()->isPressed());
        EXPECT_FALSE(gm().allCams[0]->gameObject().activeSelf());
        EXPECT_TRUE(gm().winParticleEffect->activeSelf());
        EXPECT_TRUE(gm().levelCompleteCam->enabled());

        // The steps add up to 0.95, 1.05, 4.95 and 5.05 s, so each pair brackets one event: the
        // HUD going at 1 s and the complete screen at 5 s.
        SimulateGame(0.95f);
        EXPECT_TRUE(gm().gamePlayPanel->activeSelf()) << "HUD still up before 1 s";
        SimulateGame(0.1f);
        EXPECT_FALSE(gm().gamePlayPanel->activeSelf()) << "HUD gone at 1 s";
        SimulateGame(3.9f);
        EXPECT_FALSE(gm().levelCompletePanel->activeSelf()) << "no complete screen before 5 s";
        EXPECT_EQ(PlayerPrefs::GetInt(keys::kCoins), 50);
        SimulateGame(0.1f);
        EXPECT_TRUE(gm().levelCompletePanel->activeSelf());
        EXPECT_EQ(gm().coinsEarned->text, "500");
        EXPECT_EQ(gm().coinsBonus->text, p.bonus);
        EXPECT_EQ(PlayerPrefs::GetInt(keys::kCoins), 50 + p.coins);
        // Reads the preference file itself, not the values in memory, so a credit that was set but
        // not written to disk fails here.
        std::map<std::string, ty::PrefStore::Value> saved;
        std::string error;
        ASSERT_TRUE(ty::PrefStore::ReadFile(store().path(), saved, error)) << error;
        EXPECT_EQ(std::get<int32_t>(saved.at(keys::kCoins)), 50 + p.coins) << "credit is saved";
        EXPECT_EQ(std::get<int32_t>(saved.at(keys::kUnlockedLevels)), 1) << "unlock saved with it";
        EXPECT_FALSE(gm().AllLevels[0]->activeSelf()) << "course hidden behind the screen";
        EXPECT_EQ(gm()._canvas->renderMode, ty::RenderMode::ScreenSpaceCamera);
        EXPECT_FLOAT_EQ(gm()._canvas->planeDistance, 0.33f);
        EXPECT_TRUE(Logged("ADCalling.GameWinPanel"));
        EXPECT_TRUE(Logged("Logging an Event: USER_HAS_COMPLETED_LEVEL0"));
    }
}

// The stored value becomes the larger of what it was and level + 1. Level 2 over a stored 1 gives
// 3, while level 0 over a stored 2 leaves 2.
struct Unlock {
    int level;
    int storedBefore;
    int storedAfter;
};

TEST_F(GameManagerTest, WinRaisesUnlockedLevelsOnlyFromTheHighestLevel) {
    for (Unlock u : {Unlock{0, 0, 1}, Unlock{2, 2, 3}, Unlock{2, 1, 3}, Unlock{1, 3, 3}, Unlock{0, 2, 2}}) {
        SCOPED_TRACE(u.level);
        PlayerPrefs::SetInt(keys::kCurrentLevel, u.level);
        PlayerPrefs::SetInt(keys::kUnlockedLevels, u.storedBefore);
        StartLevel();
        // No time is simulated before the check: the unlock is stored within this call, unlike the
        // coins, which wait for the complete screen.
        gm().LevelComplete();
        EXPECT_EQ(PlayerPrefs::GetInt(keys::kUnlockedLevels), u.storedAfter);
    }
}

TEST_F(GameManagerTest, LevelFailSlowsTimeAndPlaysTheHapticOnlyWithVibrationOn) {
    // The value 2 shows that only exactly 1 plays the haptic; being non-zero is not enough.
    for (int vibration : {0, 1, 2}) {
        SCOPED_TRACE(vibration);
        // The record of played haptics is shared between passes; without the reset, the one played
        // for 1 would be counted again for 2.
        ty::Haptics::Reset();
        PlayerPrefs::SetInt(keys::kVibration, vibration);
        StartLevel();
        gm().LevelFail();
        EXPECT_TRUE(gm().levelFailPanel->activeSelf());
        EXPECT_FLOAT_EQ(ty::Time::timeScale(), 0.001f);
        EXPECT_TRUE(gm().BrakeButton->GetComponent<ty::HoldButton>()->isPressed());
        EXPECT_EQ(ty::Haptics::played().size(), vibration == 1 ? 1u : 0u);
        EXPECT_TRUE(Logged("ADCalling.GameFailPanel"));
        EXPECT_TRUE(Logged("Logging an Event: USER_HAS_FAIL_LEVEL_0"));
    }
}

TEST_F(GameManagerTest, ReviveButtonAsksForARewardedVideoAndReviveRestoresThePlay) {
    StartLevel();
    // Puts the attempt by hand into the state three lost lives leave, so there is something for
    // the revive to restore.
    gm().timesFailed = 3;
    for (auto& life : gm().lifeCoutnTruck) life->SetActive(false);
    GameManager::IsLevelFail = true;
    gm().LevelFail();

    gm().ReviveBtn();
    EXPECT_EQ(AdsManager::Instance->Option, 1);
    EXPECT_TRUE(Logged("ADCalling.Resume"));
    EXPECT_TRUE(gm().levelFailPanel->activeSelf()) << "nothing else happens before the video pays";

    // Called directly in place of the video's reward. It has to undo all that the fail did: the
    // panel, the held brake and the slowed time.
    gm().Revive();
    for (auto& life : gm().lifeCoutnTruck) EXPECT_TRUE(life->activeSelf());
    EXPECT_EQ(gm().timesFailed, 0);
    EXPECT_FALSE(GameManager::IsLevelFail);
    EXPECT_FALSE(gm().levelFailPanel->activeSelf());
    EXPECT_TRUE(gm().gamePlayPanel->activeSelf());
    EXPECT_FALSE(gm().BrakeButton->GetComponent<ty::HoldButton>()->isPressed());
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, PauseHoldsTheBrakeAtPausedTimeAndResumeReleasesIt) {
    StartLevel();
    gm().Pause();
    EXPECT_TRUE(gm().pausePanel->activeSelf());
    EXPECT_TRUE(gm().BrakeButton->GetComponent<ty::HoldButton>()->isPressed());
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 0.001f);
    EXPECT_FALSE(GameManager::IsLevelPause) << "pausing works through the time scale alone";
    gm().Resume();
    EXPECT_FALSE(gm().pausePanel->activeSelf());
    EXPECT_FALSE(gm().BrakeButton->GetComponent<ty::HoldButton>()->isPressed());
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Logged("ADCalling.GamePausePanel"));
    EXPECT_TRUE(Logged("ADCalling.Resume"));
}

TEST_F(GameManagerTest, CanvasTypeSwitchesBetweenOverlayAndTheCompleteCamera) {
    StartLevel();
    gm().ChangeCanvasType(1);
    EXPECT_EQ(gm()._canvas->renderMode, ty::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(gm()._canvas->worldCamera.TryGet(), gm().levelCompleteCam.TryGet());
    // Sent while camera mode is on, so a value wrongly treated as overlay would show.
    gm().ChangeCanvasType(7);
    EXPECT_EQ(gm()._canvas->renderMode, ty::RenderMode::ScreenSpaceCamera) << "other values change nothing";
    gm().ChangeCanvasType(0);
    EXPECT_EQ(gm()._canvas->renderMode, ty::RenderMode::ScreenSpaceOverlay);
}

TEST_F(GameManagerTest, HomeLoadsTheMenuThroughTheLoadingScreen) {
    StartLevel();
    gm().Pause();
    gm().Home();
    EXPECT_TRUE(Logged("ADCalling.Home"));
    EXPECT_TRUE(gm().loadingPanel->activeSelf());
    EXPECT_EQ(gm()._canvas->renderMode, ty::RenderMode::ScreenSpaceOverlay);
    float lastProgress = 0.0f;
    // Taken before the scene goes away. The reference turns false once the slider is destroyed,
    // which the check inside the loop relies on.
    ty::Ref<ty::Slider> bar = gm().loading_slider;
    // The limit of 120 frames makes a load that never finishes fail at the scene check below
    // instead of hanging the test.
    for (int i = 0; i < 120 && ty::SceneManager::GetActiveScene().buildIndex() == 2; ++i) {
        Step();
        if (bar) {
            EXPECT_GE(bar->value(), lastProgress) << "the bar only rises";
            lastProgress = bar->value();
        }
    }
    EXPECT_EQ(ty::SceneManager::GetActiveScene().buildIndex(), 1);
    // Without this, a bar that stayed at 0 would also pass the check that it only rises.
    EXPECT_GT(lastProgress, 0.0f);
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 0.001f) << "leaving does not reset the time scale";
}

// Level 0 with 1 unlocked moves on to 1. Level 1 with 0 unlocked may not reach 2, so it stays and
// the level scene reloads. Level 2 is the last course: the stored level stays 2, even with 3
// unlocked, and the menu scene 1 loads.
struct NextCase {
    int level;
    int unlocked;
    int storedAfter;
    int sceneAfter;
};

TEST_F(GameManagerTest, NextAdvancesOnlyWithinTheUnlockedLevelsAndGoesHomeAfterTheLast) {
    for (NextCase c : {NextCase{0, 1, 1, 2}, NextCase{1, 0, 1, 2}, NextCase{2, 3, 2, 1}}) {
        SCOPED_TRACE(c.level);
        PlayerPrefs::SetInt(keys::kCurrentLevel, c.level);
        PlayerPrefs::SetInt(keys::kUnlockedLevels, c.unlocked);
        StartLevel();
        gm().Next();
        EXPECT_EQ(PlayerPrefs::GetInt(keys::kCurrentLevel), c.storedAfter);
        // Waits for a replacement and not just for a build index, since two of the cases load
        // scene 2 from scene 2.
        EXPECT_TRUE(RunUntilSceneReplaced(c.sceneAfter));
        if (c.sceneAfter == 2) {
            EXPECT_EQ(gm().levelNumber->text, std::to_string(c.storedAfter + 1));
        }
        ty::SceneManager::LoadScene(0);
        Step();
    }
}

TEST_F(GameManagerTest, RestartReloadsTheSameLevel) {
    PlayerPrefs::SetInt(keys::kCurrentLevel, 1);
    StartLevel();
    // Kept to show that the restart destroys the old manager and builds a new one, instead of
    // resetting the one in place.
    ty::Ref<GameManager> old = GameManager::Instance;
    gm().Restart();
    ASSERT_TRUE(RunUntilSceneReplaced(2));
    EXPECT_FALSE(old);
    EXPECT_TRUE(GameManager::Instance);
    EXPECT_EQ(gm().currentLevelNumber, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::kCurrentLevel), 1);
}

TEST_F(GameManagerTest, CompleteScreenOfTheLastLevelHidesNext) {
    // Level 1 is the control: its button must stay visible, so hiding it on every level would
    // fail.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        PlayerPrefs::SetInt(keys::kCurrentLevel, level);
        StartLevel();
        gm().LevelComplete();
        SimulateGame(5.1f);
        EXPECT_EQ(gm().nextButton->activeSelf(), level != 2);
    }
}

TEST_F(GameManagerTest, EachMessageStartsItsOwnTwoSecondHide) {
    StartLevel();
    gm().ShowMessageBox("Be carefull!");
    EXPECT_TRUE(gm().messageBox->activeSelf());
    EXPECT_EQ(gm().message_text->text, "Be carefull!");
    SimulateGame(1.0f);
    gm().ShowMessageBox("Drive Carefully, this is your last chance");
    EXPECT_EQ(gm().message_text->text, "Drive Carefully, this is your last chance");
    // The first message's timer runs from 0 to 2 s and the second's from 1 to 3 s. At 2.05 s the
    // first has fired and hidden the box, though the second message has been up for only 1.05 s.
    SimulateGame(1.05f);
    EXPECT_FALSE(gm().messageBox->activeSelf()) << "the first routine cuts the second message short";
    // Shown again by hand so that the second timer, due at 3 s, has something to hide when the
    // clock reaches 3.05 s.
    gm().messageBox->SetActive(true);
    SimulateGame(1.0f);
    EXPECT_FALSE(gm().messageBox->activeSelf()) << "the second routine still ends on time";
}

TEST_F(GameManagerTest, MessageBoxStaysUpWhileTimeIsSlowed) {
    StartLevel();
    gm().ShowMessageBox("Be carefull!");
    gm().LevelFail();
    // The fail has set the time scale to 0.001, so these 5 s advance game time by only about 0.005
    // s, far short of the two the box needs.
    engine().Simulate(5.0f);
    EXPECT_TRUE(gm().messageBox->activeSelf());
    gm().Revive();
    // The revive puts the scale back to 1, and the waiting timer then runs out as usual.
    SimulateGame(2.1f);
    EXPECT_FALSE(gm().messageBox->activeSelf());
}

}  // namespace
}  // namespace tytest
