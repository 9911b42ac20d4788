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
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"
#include "scenes/LevelScene.h"
#include "content/TruckCatalog.h"
#include "scenes/level/LevelHud.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

using LevelSceneTest = RealLevelScene;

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

namespace tytest {
namespace {

// The HUD is drawn for 16:9: at the window shapes players use, every control stays on screen and
// the controls of the top bar never run into each other (at 4:3 the level number once covered
// the scheme buttons).
TEST_F(LevelSceneTest, HudControlsStayOnScreenAndApartAtEveryWindowShape) {
    const glm::ivec2 screens[] = {{1280, 720}, {960, 720}, {1024, 768}, {1280, 800}, {2400, 1080}};
    GameManager& gm = *GameManager::Instance;
    for (const glm::ivec2 s : screens) {
        ty::Input::SetScreenSize(s.x, s.y);
        runtime.Frame(1.0f / 60.0f);
        std::vector<std::pair<std::string, ty::UiRect>> controls;
        for (ty::Selectable* c : ty::FindObjectsOfType<ty::Selectable>()) {
            ty::GameObject& go = c->gameObject();
            if (!go.activeInHierarchy() || !go.transform().parent()) continue;
            // Only the driving HUD: the panels over it are shown one at a time.
            bool inHud = false;
            for (ty::Transform* t = &go.transform(); t; t = t->parent())
                inHud = inHud || &t->gameObject() == gm.gamePlayPanel.TryGet();
            if (!inHud) continue;
            const ty::UiRect r = ty::RectTransform::ScreenRectOf(go);
            EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= s.x + 0.5f && r.max.y <= s.y + 0.5f)
                << s.x << "x" << s.y << ": " << go.name() << " is off screen";
            controls.emplace_back(go.name(), r);
        }
        ASSERT_GT(controls.size(), 5u);
        const ty::UiRect level = ty::RectTransform::ScreenRectOf(gm.levelNumber->gameObject().transform().parent()->gameObject());
        for (auto& [name, r] : controls) {
            bool overlap = r.min.x < level.max.x && level.min.x < r.max.x && r.min.y < level.max.y && level.min.y < r.max.y;
            EXPECT_FALSE(overlap) << s.x << "x" << s.y << ": the level number covers " << name;
        }
    }
    ty::Input::SetScreenSize(1280, 720);
}

}  // namespace
}  // namespace tytest
