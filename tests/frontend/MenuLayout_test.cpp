// Every button of every menu screen lies on the screen at the window shapes players use: the
// layouts are drawn for 16:9, and a 4:3 or 16:10 window once cut off the quit and back buttons.
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/MenuSceneFixture.h"

namespace tytest {
namespace {

using MenuLayoutTest = MenuSceneTest;

TEST_F(MenuLayoutTest, EveryButtonOfEveryScreenIsOnScreenAtEveryWindowShape) {
    const glm::ivec2 screens[] = {{1280, 720}, {960, 720}, {1024, 768}, {1280, 800}, {2400, 1080}, {1600, 720}};
    ty::Ref<ty::GameObject> MainMenu::*panels[] = {
        &MainMenu::MainPanel,           &MainMenu::SettingsPanel,        &MainMenu::RateusPanel,
        &MainMenu::truckselectionPanel, &MainMenu::modeSelectionPanel,   &MainMenu::levelSelectionPanel,
        &MainMenu::QuitePanel,          &MainMenu::privacyPolicyPanel,
    };
    for (const glm::ivec2 s : screens) {
        ty::Input::SetScreenSize(s.x, s.y);
        for (auto panel : panels) {
            for (auto other : panels) (menu().*other)->SetActive(false);
            (menu().*panel)->SetActive(true);
            Step();
            int seen = 0;
            for (ty::Button* b : ty::FindObjectsOfType<ty::Button>()) {
                if (!b->gameObject().activeInHierarchy()) continue;
                ++seen;
                const ty::UiRect r = ty::RectTransform::ScreenRectOf(b->gameObject());
                EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= s.x + 0.5f && r.max.y <= s.y + 0.5f)
                    << (menu().*panel)->name() << " at " << s.x << "x" << s.y << ": " << b->gameObject().name()
                    << " spans " << r.min.x << "," << r.min.y << " to " << r.max.x << "," << r.max.y;
            }
            EXPECT_GT(seen, 0) << (menu().*panel)->name();
        }
    }
    ty::Input::SetScreenSize(1280, 720);
}

}  // namespace
}  // namespace tytest
