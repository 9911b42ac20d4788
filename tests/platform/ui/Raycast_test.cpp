// Which element a pointer hits: later siblings and children above earlier ones, sibling order
// changes take effect at once, inactive and non-target graphics are skipped, canvases stack by
// sorting order with overlays above camera-drawn canvases.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace tytest {
namespace {

std::vector<std::string> Names(const std::vector<ty::RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject->name());
    return out;
}

using Strings = std::vector<std::string>;

TEST_F(UiFixture, LaterSiblingIsOnTopAndSiblingIndexChangesIt) {
    ty::GameObject& a = Element(*canvasObject, "A", {0, 0}, {200, 200});
    ty::GameObject& b = Element(*canvasObject, "B", {50, 0}, {200, 200});
    ty::GameObject& label = Element(a, "Label", {0, 0}, {50, 50});

    EXPECT_EQ(Names(ui->RaycastAll(kMid)), (Strings{"B", "Label", "A"}));
    // Only A reaches this far left.
    EXPECT_EQ(Names(ui->RaycastAll(kMid + glm::vec2(-90, 0))), (Strings{"A"}));

    b.transform().SetSiblingIndex(0);
    EXPECT_EQ(Names(ui->RaycastAll(kMid)), (Strings{"Label", "A", "B"}));

    label.SetActive(false);
    EXPECT_EQ(Names(ui->RaycastAll(kMid)), (Strings{"A", "B"}));

    a.GetComponent<ty::Image>()->raycastTarget = false;
    EXPECT_EQ(Names(ui->RaycastAll(kMid)), (Strings{"B"}));
    b.GetComponent<ty::Image>()->SetEnabled(false);
    EXPECT_TRUE(ui->RaycastAll(kMid).empty());
    EXPECT_FALSE(ui->IsPointerOverUI(kMid));

    // The draw list keeps every enabled graphic, raycast target or not, back to front.
    Strings drawn;
    for (const auto& item : ui->CollectDrawList()) drawn.push_back(item.graphic->name());
    EXPECT_EQ(drawn, (Strings{"A"}));
}

TEST_F(UiFixture, CanvasesStackBySortingOrderWithOverlaysOnTop) {
    Element(*canvasObject, "Low", {0, 0}, {100, 100});
    canvas->sortingOrder = 5;

    ty::GameObject& second = ty::SceneManager::GetActiveScene().CreateObject("Second");
    auto& c2 = second.AddComponent<ty::Canvas>();
    c2.sortingOrder = 1;
    Element(second, "High", {0, 0}, {100, 100});
    EXPECT_EQ(Names(ui->RaycastAll(kMid)), (Strings{"Low", "High"}));

    c2.sortingOrder = 9;
    EXPECT_EQ(Names(ui->RaycastAll(kMid)), (Strings{"High", "Low"}));

    // Drawn by a camera: below every overlay whatever its order.
    ty::GameObject& cam = ty::SceneManager::GetActiveScene().CreateObject("Cam");
    c2.renderMode = ty::RenderMode::ScreenSpaceCamera;
    c2.worldCamera = ty::Ref<ty::Component>(&cam.AddComponent<ty::Text>());
    c2.planeDistance = 0.33f;
    EXPECT_TRUE(c2.isDrawnByCamera());
    EXPECT_EQ(Names(ui->RaycastAll(kMid)), (Strings{"Low", "High"}));

    // A disabled canvas is neither hit nor drawn.
    canvas->SetEnabled(false);
    EXPECT_EQ(Names(ui->RaycastAll(kMid)), (Strings{"High"}));
}

TEST_F(UiFixture, EventSystemAnswersForTheTouchOfAFinger) {
    Element(*canvasObject, "Pedal", {0, 0}, {100, 100});
    EXPECT_FALSE(ty::EventSystem::IsPointerOverGameObject(0));  // no touch yet
    Down(kMid);
    EXPECT_TRUE(ty::EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(ty::EventSystem::IsPointerOverGameObject(1));
    Move(kMid + glm::vec2(300, 0));
    EXPECT_FALSE(ty::EventSystem::IsPointerOverGameObject(0));
    EXPECT_EQ(ty::EventSystem::RaycastAll(kMid).size(), 1u);
}

}  // namespace
}  // namespace tytest
