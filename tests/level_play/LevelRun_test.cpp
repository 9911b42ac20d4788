// One attempt driven through its phases with no scene: what it counts, pays and records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "level_play/GameManager.h"
#include "level_play/LevelRun.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/Progress.h"

namespace {

class LevelRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("levelrun-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        store.Open((dir / "prefs").string());
        ty::PlayerPrefs::Install(&store);
        unlocks = progress::Progress::onUnlocksChanged.AddListener([this](int n) { unlockEvents.push_back(n); });
        stars = progress::Progress::onStarsChanged.AddListener([this](int l, int s) { starEvents.push_back({l, s}); });
    }
    void TearDown() override {
        progress::Progress::onUnlocksChanged.RemoveListener(unlocks);
        progress::Progress::onStarsChanged.RemoveListener(stars);
        ty::PlayerPrefs::Install(nullptr);
        std::filesystem::remove_all(dir);
        LevelRun::current() = LevelRun{};
    }
    std::filesystem::path dir;
    ty::PrefStore store;
    int unlocks = 0, stars = 0;
    std::vector<int> unlockEvents;
    std::vector<std::pair<int, int>> starEvents;
};

TEST_F(LevelRunTest, PauseFailReviveWinThenAReplayOfIt) {
    LevelRun run;
    run.Begin(4);
    EXPECT_EQ(run.phase(), RunPhase::Driving);

    // Paused, then back on the road; a pause does not stop the detectors.
    run.Pause();
    EXPECT_EQ(run.phase(), RunPhase::Paused);
    EXPECT_TRUE(run.CountsContacts());
    run.Resume();
    EXPECT_EQ(run.phase(), RunPhase::Driving);

    // Three lives lost: the third fails the attempt, and nothing more counts.
    EXPECT_EQ(run.LoseLife(), 1);
    EXPECT_EQ(run.LoseLife(), 2);
    EXPECT_EQ(run.phase(), RunPhase::Driving);
    EXPECT_EQ(run.LoseLife(), 3);
    EXPECT_EQ(run.phase(), RunPhase::Failed);
    EXPECT_FALSE(run.CountsContacts());
    run.Resume();
    EXPECT_EQ(run.phase(), RunPhase::Failed) << "resume does not undo a fail";

    // A revive gives three fresh lives.
    run.Revive();
    EXPECT_EQ(run.phase(), RunPhase::Driving);
    EXPECT_EQ(run.livesLost(), 0);
    run.LoseLife();

    // The win pays 900 for one life lost, opens level 5 and keeps 2 stars.
    run.Win();
    EXPECT_EQ(run.phase(), RunPhase::Won);
    EXPECT_FALSE(run.CountsContacts());
    EXPECT_EQ(run.payout(), 900);
    EXPECT_EQ(run.bonus(), 400);
    run.RecordUnlock();
    run.RecordStars();
    EXPECT_EQ(ty::PlayerPrefs::GetInt("UnlockedLevels"), 5);
    EXPECT_EQ(ty::PlayerPrefs::GetInt("ty.stars4"), 2);
    EXPECT_EQ(unlockEvents, std::vector<int>{5});
    EXPECT_EQ(starEvents, (std::vector<std::pair<int, int>>{{4, 2}}));

    // Next chooses level 5, which is open.
    EXPECT_TRUE(run.ChooseNextLevel());
    EXPECT_EQ(ty::PlayerPrefs::GetInt("currentlevel"), 5);

    // A replay of the same level goes through the same phases and records nothing.
    run.SetReplaying(true);
    run.Begin(4);
    EXPECT_EQ(run.phase(), RunPhase::Replaying);
    EXPECT_TRUE(run.replaying()) << "the level start keeps the replay's mark";
    run.Win();
    EXPECT_TRUE(run.won());
    EXPECT_EQ(run.phase(), RunPhase::Replaying);
    ty::PlayerPrefs::SetInt("UnlockedLevels", 0);
    run.RecordUnlock();
    run.RecordStars();
    EXPECT_EQ(ty::PlayerPrefs::GetInt("UnlockedLevels"), 0);
    EXPECT_EQ(unlockEvents.size(), 1u);
    EXPECT_EQ(starEvents.size(), 1u);
    run.SetReplaying(false);
    EXPECT_EQ(run.phase(), RunPhase::Won);
}

TEST_F(LevelRunTest, ProgressOnlyMovesForward) {
    LevelRun run;
    ty::PlayerPrefs::SetInt("UnlockedLevels", 7);
    ty::PlayerPrefs::SetInt("ty.stars2", 3);
    run.Begin(2);
    run.LoseLife();
    run.LoseLife();
    run.Win();
    run.RecordUnlock();
    run.RecordStars();
    EXPECT_EQ(ty::PlayerPrefs::GetInt("UnlockedLevels"), 7) << "a lower level leaves it";
    EXPECT_EQ(ty::PlayerPrefs::GetInt("ty.stars2"), 3) << "the best stars stay";
    EXPECT_TRUE(unlockEvents.empty());
    EXPECT_TRUE(starEvents.empty());

    // Next from a level past the open ones (test mode) stays.
    run.Begin(9);
    EXPECT_FALSE(run.ChooseNextLevel());
    EXPECT_FALSE(ty::PlayerPrefs::HasKey("currentlevel"));
}

TEST(LevelRunPayout, ByLivesLost) {
    const struct { int lost, payout, bonus, stars; } cases[] = {{0, 1000, 500, 3}, {1, 900, 400, 2}, {2, 800, 300, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelRun::Payout(c.lost), c.payout) << c.lost;
        EXPECT_EQ(LevelRun::Bonus(c.lost), c.bonus) << c.lost;
        EXPECT_EQ(LevelRun::StarsFor(c.lost), c.stars) << c.lost;
    }
}

// The names the level objects and scenarios use read the current run, and a write to one is
// the run's own set-up.
TEST_F(LevelRunTest, TheOldNamesAreViewsOfTheCurrentRun) {
    LevelRun& run = LevelRun::current();
    run.Begin(0);
    run.LoseLife();
    run.LoseLife();
    run.LoseLife();
    EXPECT_TRUE(GameManager::IsLevelFail);
    EXPECT_FALSE(GameManager::IsLevelComplete);
    run.Revive();
    EXPECT_FALSE(GameManager::IsLevelFail);

    GameManager::IsLevelComplete = true;
    EXPECT_TRUE(run.won());
    GameManager::IsLevelComplete = false;
    EXPECT_EQ(run.phase(), RunPhase::Driving);
    GameManager::viewingReplay = true;
    EXPECT_EQ(run.phase(), RunPhase::Replaying);
    GameManager::viewingReplay = false;
    GameManager::IsLevelPause = true;
    EXPECT_FALSE(run.CountsContacts());
    run.Begin(0);
    EXPECT_FALSE(GameManager::IsLevelPause) << "cleared at each level start";
}

}  // namespace
