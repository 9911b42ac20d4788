// Layout: anchors, pivots and offsets against the parent rectangle, reference-resolution
// scaling, local scales, and moving one element onto another's centre.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace tytest {
namespace {

void ExpectRect(const ty::UiRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST(CanvasScale, BlendsWidthAndHeightOnALogScale) {
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    } cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{2560, 1440}, 0.5f, 2.0f},
        {{640, 360}, 0.5f, 0.5f},
        {{2560, 360}, 0.5f, 1.0f},          // twice as wide, half as high
        {{1280, 1440}, 0.5f, 1.41421356f},  // only the height doubles
        {{1280, 1440}, 0.0f, 1.0f},         // match width
        {{1280, 1440}, 1.0f, 2.0f},         // match height
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ty::Canvas::ComputeScaleFactor(ty::CanvasScaleMode::ScaleWithScreenSize,
                                                   {1280, 720}, c.match, c.screen),
                    c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    EXPECT_EQ(ty::Canvas::ComputeScaleFactor(ty::CanvasScaleMode::ConstantPixelSize, {1280, 720},
                                             0.5f, {2560, 1440}),
              1.0f);
    // Expand: the reference rectangle always fits, whichever side is short.
    const struct {
        glm::vec2 screen;
        float expected;
    } expand[] = {{{1280, 720}, 1.0f}, {{960, 720}, 0.75f}, {{2400, 1080}, 1.5f}, {{1024, 768}, 0.8f}};
    for (const auto& e : expand)
        EXPECT_NEAR(ty::Canvas::ComputeScaleFactor(ty::CanvasScaleMode::ExpandWithScreenSize, {1280, 720},
                                                   0.5f, e.screen),
                    e.expected, 1e-4f)
            << e.screen.x << "x" << e.screen.y;
}

TEST_F(UiFixture, AnchorsPivotAndOffsetsPlaceTheRect) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, pos, size;
        glm::vec2 min, max;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {590, 310}, {690, 410}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660}, {1270, 710}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {1260, 710}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, {0, 5}, {1280, 85}},
    };
    for (const Case& c : cases) {
        auto& rt = ty::RectTransform::Of(canvasObject->CreateChild(c.what));
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.pos;
        rt.sizeDelta = c.size;
        SCOPED_TRACE(c.what);
        ExpectRect(rt.screenRect(), c.min, c.max);
    }
}

TEST_F(UiFixture, ReferenceScalingAppliesToSizesAndOffsetsButNotAnchors) {
    ty::Input::SetScreenSize(2560, 1440);  // scale 2
    auto& panel = ty::RectTransform::Of(canvasObject->CreateChild("Panel"));
    panel.SetAnchors({0, 0}, {0, 0});
    panel.pivot = {0, 0};
    panel.anchoredPosition = {10, 10};
    panel.sizeDelta = {200, 100};
    ExpectRect(panel.screenRect(), {20, 20}, {420, 220});

    // A child centred in the panel, half its size in canvas units.
    auto& child = ty::RectTransform::Of(panel.gameObject().CreateChild("Child"));
    child.anchoredPosition = {0, 0};
    child.sizeDelta = {100, 50};
    ExpectRect(child.screenRect(), {120, 70}, {320, 170});
    EXPECT_NEAR(child.rectSize().x, 100.0f, 1e-3f);

    // An object without a RectTransform fills its parent.
    ty::GameObject& bare = panel.gameObject().CreateChild("Bare");
    ExpectRect(ty::RectTransform::ScreenRectOf(bare), {20, 20}, {420, 220});

    // The root canvas covers the screen; an object under no canvas has no rect.
    ExpectRect(ty::RectTransform::ScreenRectOf(*canvasObject), {0, 0}, {2560, 1440});
    ty::GameObject& loose = ty::SceneManager::GetActiveScene().CreateObject("Loose");
    EXPECT_EQ(ty::RectTransform::Of(loose).canvas(), nullptr);
    ExpectRect(ty::RectTransform::ScreenRectOf(loose), {0, 0}, {0, 0});
}

TEST_F(UiFixture, LocalScaleScalesAroundThePivotAndCarriesToChildren) {
    auto& panel = ty::RectTransform::Of(canvasObject->CreateChild("Panel"));
    panel.sizeDelta = {200, 100};
    panel.transform().SetLocalScale({2, 2, 1});
    ExpectRect(panel.screenRect(), {440, 260}, {840, 460});

    auto& child = ty::RectTransform::Of(panel.gameObject().CreateChild("Child"));
    child.SetAnchors({0, 0}, {0, 0});
    child.pivot = {0, 0};
    child.sizeDelta = {10, 10};
    ExpectRect(child.screenRect(), {440, 260}, {460, 280});
}

// A turned group (the steering wheel's spokes): its parts go round the group's pivot, so a mark
// at the top goes to the side and the group's own centre stays where it is.
TEST_F(UiFixture, PartsOfATurnedGroupGoRoundItsPivot) {
    ty::GameObject& wheel = Element(*canvasObject, "Wheel", {100, 0}, {200, 200});
    ty::GameObject& mark = Element(wheel, "Mark", {0, 80}, {20, 20});
    ty::GameObject& inner = Element(mark, "Inner", {0, 10}, {4, 4});
    const glm::vec2 hub = ty::RectTransform::ScreenRectOf(wheel).center();  // (740, 360)
    struct Case {
        float degrees;  // counter-clockwise on screen
        glm::vec2 mark, inner;
    } cases[] = {
        {0.0f, {740, 440}, {740, 450}},
        {-90.0f, {820, 360}, {830, 360}},  // a quarter turn to the right
        {180.0f, {740, 280}, {740, 270}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        wheel.transform().SetLocalEulerAngles({0, 0, c.degrees});
        const glm::vec2 m = ty::RectTransform::TurnedCentreOf(mark);
        const glm::vec2 i = ty::RectTransform::TurnedCentreOf(inner);
        EXPECT_NEAR(m.x, c.mark.x, 1e-2f);
        EXPECT_NEAR(m.y, c.mark.y, 1e-2f);
        EXPECT_NEAR(i.x, c.inner.x, 1e-2f);
        EXPECT_NEAR(i.y, c.inner.y, 1e-2f);
        const glm::vec2 h = ty::RectTransform::TurnedCentreOf(wheel);
        EXPECT_NEAR(h.x, hub.x, 1e-2f);
        EXPECT_NEAR(h.y, hub.y, 1e-2f);
    }
}

TEST_F(UiFixture, SetScreenCenterPutsAnElementOnAnothersCentre) {
    // The ring and the button have different parents, anchors and scales.
    ty::Input::SetScreenSize(1920, 1080);
    auto& hud = ty::RectTransform::Of(canvasObject->CreateChild("Hud"));
    hud.SetAnchors({1, 0}, {1, 0});
    hud.pivot = {1, 0};
    hud.sizeDelta = {300, 200};
    auto& button = ty::RectTransform::Of(hud.gameObject().CreateChild("Button"));
    button.SetAnchors({0, 1}, {0, 1});
    button.anchoredPosition = {60, -40};
    button.sizeDelta = {80, 50};

    auto& overlay = ty::RectTransform::Of(canvasObject->CreateChild("Overlay"));
    overlay.Stretch();
    overlay.transform().SetLocalScale({0.5f, 0.5f, 1});
    auto& ring = ty::RectTransform::Of(overlay.gameObject().CreateChild("Ring"));
    ring.anchoredPosition = {-300, 123};

    ring.SetScreenCenter(button.GetScreenCenter());
    glm::vec2 a = ring.GetScreenCenter(), b = button.GetScreenCenter();
    EXPECT_NEAR(a.x, b.x, 1e-2f);
    EXPECT_NEAR(a.y, b.y, 1e-2f);
    EXPECT_NEAR(ty::UiModule::ScreenCenterOf(button.gameObject()).x, b.x, 1e-3f);
}

}  // namespace
}  // namespace tytest
