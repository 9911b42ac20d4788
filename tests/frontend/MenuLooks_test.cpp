// What the menu screens show a player: a locked level tile still says which level it is, the
// message about a locked level sits on the grid's axis, and the chosen control scheme is marked
// unlike the keys' focus ring.
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "progress/LevelManager.h"
#include "support/MenuSceneFixture.h"

namespace tytest {
namespace {

class MenuLooksTest : public MenuSceneTest {
protected:
    void Seed(ty::PrefStore& s) override { s.SetInt("UnlockedLevels", 2); }
    // The label named `name` below `go`, or nullptr.
    static ty::Text* LabelBelow(ty::GameObject& go, const std::string& name) {
        for (ty::Text* t : go.GetComponentsInChildren<ty::Text>(true))
            if (t->gameObject().name() == name) return t;
        return nullptr;
    }
};

TEST_F(MenuLooksTest, LockedTilesShowTheirNumber) {
    menu().ShowLevelSelectionPanel();
    Step(2);
    const auto& buttons = LevelManager::instance->LevelButtons;
    ASSERT_GT(buttons.size(), 4u);
    for (size_t i = 3; i < buttons.size(); ++i) {
        ty::GameObject& slot = buttons[i]->transform().parent()->gameObject();
        ASSERT_FALSE(buttons[i]->interactable()) << "level " << i + 1 << " is locked";
        ty::Text* number = LabelBelow(slot, "LockedNumber");
        ASSERT_NE(number, nullptr) << "level " << i + 1;
        EXPECT_EQ(number->text, std::to_string(i + 1));
        EXPECT_TRUE(number->gameObject().activeInHierarchy() || !slot.activeInHierarchy()) << "level " << i + 1;
    }
}

TEST_F(MenuLooksTest, TheLockedLevelMessageIsCentredOverTheGrid) {
    const glm::ivec2 screens[] = {{1280, 720}, {1024, 768}, {2560, 1080}};
    for (const glm::ivec2 s : screens) {
        ty::Input::SetScreenSize(s.x, s.y);
        menu().ShowLevelSelectionPanel();
        Step(2);
        // The grid (before the tapped tile shakes): the first page's tiles, from the first to the sixth column.
        const ty::UiRect first = ty::RectTransform::ScreenRectOf(LevelManager::instance->LevelButtons[0]->gameObject());
        const ty::UiRect sixth = ty::RectTransform::ScreenRectOf(LevelManager::instance->LevelButtons[5]->gameObject());
        const float gridCentre = (first.min.x + sixth.max.x) * 0.5f;
        ty::GameObject& slot = LevelManager::instance->LevelButtons[5]->transform().parent()->gameObject();
        for (ty::Button* b : slot.GetComponentsInChildren<ty::Button>(true))
            if (b->gameObject().name() == "LockedTap") Tap(b->gameObject());
        Step(2);
        ASSERT_TRUE(menu().MessagePanel->activeInHierarchy());
        const float messageCentre = ty::RectTransform::ScreenRectOf(*menu().MessagePanel).center().x;
        EXPECT_NEAR(messageCentre, gridCentre, 1.0f) << s.x << "x" << s.y;
        menu().MessagePanel->SetActive(false);
        Step(40);  // the tapped tile's shake is over
    }
    ty::Input::SetScreenSize(1280, 720);
}

TEST_F(MenuLooksTest, TheChosenSchemeIsMarkedUnlikeTheFocusRing) {
    auto* nav = ty::FindObjectOfType<ty::FocusNavigator>();
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(menu().SelectedImagebg.size(), 3u);
    for (const auto& mark : menu().SelectedImagebg)
        for (ty::Image* img : mark->GetComponentsInChildren<ty::Image>(true)) {
            const bool outline = img->sprite && img->sprite->textureKey == "shape:outline";
            EXPECT_FALSE(outline) << img->gameObject().name() << ": the focus ring is an outline";
            EXPECT_NE(img->color * (img->sprite ? img->sprite->color : glm::vec4(1.0f)), nav->ringColor)
                << img->gameObject().name();
        }
}

}  // namespace
}  // namespace tytest
