// The level scene as built for the game: every reference field of the level controller wired,
// one reverse camera per truck, and the HUD order the tutorial restores.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "level_play/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Inspector.h"
#include "platform/core/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "progress/PrefKeys.h"
#include "scenes/LevelScene.h"
#include "scenes/content/TruckCatalog.h"
#include "scenes/level/LevelHud.h"

namespace tytest {
namespace {

class LevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ty::Settings::LoadFile(app::FindAssetsDir() + "/settings.json", error)) << error;
        ASSERT_TRUE(ty::Settings::Override("test_courses", "true", error)) << error;
        dir = std::filesystem::temp_directory_path() / ("ty_levelscene_" + std::to_string(::getpid()));
        app::RuntimeOptions o;
        o.dataDir = dir.string();
        ASSERT_TRUE(runtime.Start(o, error)) << error;
        // Level 1: the tutorial (level 0 only) leaves the HUD in its built order.
        ty::PlayerPrefs::SetInt(keys::kCurrentLevel, 1);
        ty::SceneManager::LoadScene(scenes::kLevelSceneIndex);
        for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        runtime.Shutdown();
        std::string ignored;
        ty::Settings::Override("test_courses", "false", ignored);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    app::Runtime runtime;
};

TEST_F(LevelSceneTest, EveryReferenceFieldOfTheControllerIsWired) {
    ASSERT_TRUE(GameManager::Instance);
    GameManager& gm = *GameManager::Instance;
    const ty::ClassInfo* info = ty::Inspector::Find("GameManager");
    ASSERT_NE(info, nullptr);
    for (const ty::FieldInfo& f : info->fields) {
        if (!f.isReference) continue;
        SCOPED_TRACE(f.name);
        if (f.isArray) {
            int n = f.length(&gm);
            EXPECT_GT(n, 0);
            for (int i = 0; i < n; ++i) EXPECT_NE(f.resolve(&gm, i), nullptr) << "entry " << i;
        } else {
            EXPECT_NE(f.resolve(&gm, -1), nullptr);
        }
    }
    EXPECT_EQ(gm.allTrucks.size(), content::Trucks().size());
    EXPECT_EQ(gm.reverseCam.size(), gm.allTrucks.size());
    EXPECT_EQ(gm.AllLevels.size(), gm.playerStartPostion.size());
    EXPECT_EQ(gm.lifeCoutnTruck.size(), 3u);
    EXPECT_GE(gm.allCams.size(), 3u);
    EXPECT_EQ(gm.SelectedImagebg.size(), 3u);
    EXPECT_TRUE(gm.gearForward && gm.gearBackward && gm.start_sprite && gm.off_sprite);
    EXPECT_TRUE(gm.yellowTexture && gm.greenTexture && gm.whiteTexture);
}

TEST_F(LevelSceneTest, HudOrderPutsTheGasPedalAtNineAndTheStartButtonAtTen) {
    GameManager& gm = *GameManager::Instance;
    ty::Transform& hud = gm.gamePlayPanel->transform();
    EXPECT_EQ(gm.start_OffButton->transform().parent(), &hud);
    EXPECT_EQ(gm.start_OffButton->transform().GetSiblingIndex(), scenes::level::kStartButtonPlace);
    EXPECT_EQ(hud.GetChild(scenes::level::kGasPedalPlace)->gameObject().name(), "GasPedal");
}

}  // namespace
}  // namespace tytest
