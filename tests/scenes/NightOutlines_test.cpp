// On a night level every dark HUD panel shows a light edge; by day none does.
#include <gtest/gtest.h>

#include "level_play/GameManager.h"
#include "platform/ui/Image.h"
#include "content/LevelFile.h"
#include "scenes/level/NightOutlines.h"
#include "scenes/ui/Palette.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

// Checks that the light edges on the driving HUD follow the setting of the current level. The
// constructor switches the test courses off, which has to happen before SetUp starts the runtime.
// The test then finds a night level and a day level, looks for an edge on the dark panels, and
// changes the level number on the running scene to see the edges turn on and off.
class NightOutlinesTest : public RealLevelScene {
protected:
    NightOutlinesTest() { testCourses = false; }
};

TEST_F(NightOutlinesTest, DarkPanelsGetALightEdgeOnNightLevelsOnly) {
    GameManager& gm = *GameManager::Instance;
    const auto settings = content::LevelSettings();
    // Zero-based indices of the first match of each kind; -1 means none was found, and the asserts
    // stop there.
    int night = -1, day = -1;
    for (int i = 0; i < static_cast<int>(settings.size()); ++i) {
        if (settings[static_cast<size_t>(i)] == content::LevelSetting::Night && night < 0) night = i;
        if (settings[static_cast<size_t>(i)] != content::LevelSetting::Night && day < 0) day = i;
    }
    ASSERT_GE(night, 0);
    ASSERT_GE(day, 0);
    // Every dark panel of the HUD has its edge.
    int panels = 0;
    for (ty::Image* img : gm.gamePlayPanel->GetComponentsInChildren<ty::Image>(true))
        if ((img->color == scenes::ui::color::kHudBack || img->color == scenes::ui::color::kHudCard) && img->sprite) {
            ++panels;
            EXPECT_NE(img->transform().Find("NightOutline"), nullptr) << img->gameObject().name();
        }
    // Keeps the loop from passing on nothing should the palette colours match no image.
    EXPECT_GT(panels, 5);
    NightOutlines& outlines = *ty::FindObjectsOfType<NightOutlines>().front();
    for (const auto& [level, shown] : {std::pair{night, true}, std::pair{day, false}}) {
        gm.currentLevelNumber = level;
        // The scene is not reloaded, so a single frame must be enough for the edges to follow the
        // new number.
        runtime.Frame(1.0f / 60.0f);
        for (const auto& edge : outlines.outlines) EXPECT_EQ(edge->activeSelf(), shown) << "level " << level + 1;
    }
}

}  // namespace
}  // namespace tytest
