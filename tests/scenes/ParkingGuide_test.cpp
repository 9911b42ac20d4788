// The parking gauge's reading: the share of the truck inside the bay's paint, its angle to the
// bay's axis (either way in), and whether the pad would count it; then the gauge in the level
// scene: hidden far from the bay, shown near it, gone with the hints switched off.
#include <string>

#include <gtest/gtest.h>

#include "level_objects/FinishBay.h"
#include "level_play/GameManager.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"
#include "scenes/level/LevelLookup.h"
#include "scenes/level/ParkingGuide.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

using Rect = ParkingGuide::Rect;

TEST(ParkingGuideReading, ShareAngleAndCountInATableOfPoses) {
    const Rect bay{{10.0f, 40.0f}, 90.0f, {4.0f, 12.0f}};  // runs along +x
    const glm::vec2 truck{2.5f, 9.0f};
    struct Case {
        const char* what;
        glm::vec2 offset;  // from the bay's middle, world x/z
        float yaw;
        float inside, turned;
        bool counts;
    } cases[] = {
        {"dead centre", {0.0f, 0.0f}, 90.0f, 1.0f, 0.0f, true},
        {"reversed in", {0.0f, 0.0f}, -90.0f, 1.0f, 0.0f, true},
        {"off to one side, still inside", {1.4f, 0.7f}, 90.0f, 1.0f, 0.0f, true},
        {"nose 1 m over the stop line", {2.5f, 0.0f}, 90.0f, 8.0f / 9.0f, 0.0f, false},
        {"half over the side line", {0.0f, 2.0f}, 90.0f, 0.0f, 0.0f, false},
        {"short of the bay", {-20.0f, 0.0f}, 90.0f, 0.0f, 0.0f, false},
        {"turned 10 degrees", {0.0f, 0.0f}, 100.0f, -1.0f, 10.0f, true},
        {"across the bay", {0.0f, 0.0f}, 0.0f, -1.0f, 90.0f, true},
    };
    // Half over the side: the truck's 2.5 m width from 0.75 to 3.25 m off the axis, the paint at 2.
    cases[4].inside = (2.0f - 0.75f) / 2.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParkingGuide::Reading r = ParkingGuide::Measure(bay, {bay.centre + c.offset, c.yaw, truck});
        if (c.inside >= 0.0f) {
            EXPECT_NEAR(r.inside, c.inside, 1e-3f);
        }
        EXPECT_NEAR(r.turned, c.turned, 1e-3f);
        EXPECT_EQ(r.counts, c.counts);
    }
    // A truck turned across the bay pokes out far: the share shows it even where the middle counts.
    EXPECT_LT(ParkingGuide::Measure(bay, {bay.centre, 0.0f, truck}).inside, 0.5f);
    EXPECT_LT(ParkingGuide::Measure(bay, {bay.centre, 100.0f, truck}).inside, 1.0f);
}

TEST(ParkingGuideReading, ItsWords) {
    ParkingGuide::Reading r;
    r.inside = 0.999f;
    r.turned = 3.6f;
    EXPECT_EQ(ParkingGuide::InsideText(r), "IN BAY 99%") << "100% only when all of it is in";
    EXPECT_EQ(ParkingGuide::TurnedText(r), "TURNED 4\u00B0");
}

class ParkingGuideScene : public RealLevelScene {
protected:
    ParkingGuideScene() { level = 1; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
    }
    ParkingGuide& guide() { return *ty::FindObjectsOfType<ParkingGuide>().front(); }
    void PutTruck(glm::vec3 at, float yaw) {
        GameManager& gm = *GameManager::Instance;
        ty::GameObject& truck = *scenes::level::DrivenTruck(gm);
        truck.transform().SetPosition(at);
        truck.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        Frames(2);
    }
};

TEST_F(ParkingGuideScene, ShowsNearTheBayOnlyAndGoesWithTheHints) {
    GameManager& gm = *GameManager::Instance;
    ty::GameObject& pad = *scenes::level::FinishPad(gm);
    const glm::vec3 bay = pad.transform().position();
    Frames(2);
    EXPECT_FALSE(guide().panel->activeSelf()) << "at the start, far from the bay";
    PutTruck(bay + glm::vec3(0.0f, 0.3f, 0.0f), 0.0f);
    ASSERT_TRUE(guide().panel->activeSelf());
    EXPECT_EQ(guide().inside->text, "IN BAY 100%");
    EXPECT_EQ(guide().turned->text, "TURNED 0\u00B0");
    keys::Write(keys::kHintsOn, 0);
    Frames(2);
    EXPECT_FALSE(guide().panel->activeSelf()) << "off with the hints";
}

}  // namespace
}  // namespace tytest
