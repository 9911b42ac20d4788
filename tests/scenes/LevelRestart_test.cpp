// A restart from the pause screen starts the level's movers exactly as a fresh start does.
#include <gtest/gtest.h>

#include "level_objects/ForkLifter.h"
#include "level_play/GameManager.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

class LevelRestartTest : public RealLevelScene {
protected:
    LevelRestartTest() {
        level = 7;  // level 8, the forklift crossing
        testCourses = false;
    }
    // Restarts the level and returns where the forklift is 30 frames into the new scene.
    glm::vec3 ForkliftAfterRestart(bool paused) {
        GameManager* old = GameManager::Instance.TryGet();
        if (paused) old->Pause();
        old->Restart();
        for (int i = 0; i < 600 && GameManager::Instance.TryGet() == old; ++i) runtime.Frame(1.0f / 60.0f);
        EXPECT_NE(GameManager::Instance.TryGet(), old) << "the level did not reload";
        for (int i = 0; i < 30; ++i) runtime.Frame(1.0f / 60.0f);
        auto lifters = ty::FindObjectsOfType<ForkLifter>();
        EXPECT_EQ(lifters.size(), 1u);
        return lifters.empty() ? glm::vec3(0.0f) : lifters.front()->transform().position();
    }
};

TEST_F(LevelRestartTest, TheForkliftLeavesTheSameWayAfterARestartFromThePause) {
    const glm::vec3 fresh = ForkliftAfterRestart(false);
    const glm::vec3 afterPause = ForkliftAfterRestart(true);
    EXPECT_NEAR(afterPause.x, fresh.x, 1e-3f);
    EXPECT_NEAR(afterPause.z, fresh.z, 1e-3f);
}

}  // namespace
}  // namespace tytest
