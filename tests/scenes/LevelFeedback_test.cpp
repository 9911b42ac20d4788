// What the level shows a player beyond the controller's own screens: a lost life pops and flashes
// the screen's edge, the speedometer follows the truck.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "level_play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/vehicle/TruckController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/level/FinishArrow.h"
#include "scenes/level/LifeFeedback.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

class LevelFeedbackTest : public RealLevelScene {
protected:
    LevelFeedbackTest() { level = 2; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
    }
    LifeFeedback& feedback() { return *ty::FindObjectsOfType<LifeFeedback>().front(); }
};

TEST_F(LevelFeedbackTest, ALostLifePopsItsIconAndFlashesTheEdgeThenBothGo) {
    GameManager& gm = *GameManager::Instance;
    ASSERT_EQ(feedback().pops.size(), 3u);
    EXPECT_FALSE(feedback().flash->gameObject().activeSelf());
    // As a fail zone does: one more life lost, its icon off.
    gm.timesFailed = 1;
    gm.lifeCoutnTruck[0]->SetActive(false);
    Frames(6);
    ty::Image& pop = *feedback().pops[0];
    EXPECT_TRUE(pop.gameObject().activeInHierarchy());
    EXPECT_GT(pop.transform().localScale().x, 1.0f) << "it grows";
    EXPECT_LT(pop.color.a, 1.0f) << "and fades";
    EXPECT_FALSE(feedback().pops[1]->gameObject().activeSelf()) << "only the life lost";
    EXPECT_TRUE(feedback().flash->gameObject().activeInHierarchy());
    // The show runs on the unscaled clock: over the slowed fail screen too.
    ty::Time::SetTimeScale(0.001f);
    Frames(40);
    EXPECT_FALSE(pop.gameObject().activeSelf());
    EXPECT_FALSE(feedback().flash->gameObject().activeSelf());
    ty::Time::SetTimeScale(1.0f);
    // A revive gives the lives back without a show.
    gm.Revive();
    Frames(2);
    EXPECT_FALSE(feedback().flash->gameObject().activeSelf());
}

TEST_F(LevelFeedbackTest, TheSpeedometerShowsTheTrucksSpeed) {
    GameManager& gm = *GameManager::Instance;
    ty::Text* speed = nullptr;
    for (ty::Text* t : ty::FindObjectsOfType<ty::Text>())
        if (t->gameObject().name() == "speedText") speed = t;
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->text, "0");
    gm.TurnEngineOnandOff();
    auto* truck = gm.allTrucks[static_cast<size_t>(gm.currentTruckIndex)]->GetComponent<ty::TruckController>();
    truck->codeInput.throttle = 1.0f;
    Frames(120);
    EXPECT_EQ(speed->text, std::to_string(static_cast<int>(std::lround(std::fabs(truck->speedKmh())))));
    EXPECT_GT(std::stoi(speed->text), 10);
}

TEST_F(LevelFeedbackTest, AnArrowPointsTheWayToTheFinishWhileItIsOutOfView) {
    GameManager& gm = *GameManager::Instance;
    ty::GameObject* badge = nullptr;
    for (ty::Transform* c : gm.gamePlayPanel->transform().children())
        if (c->gameObject().name() == "FinishArrow") badge = &c->gameObject();
    ASSERT_NE(badge, nullptr);
    Frames(30);
    EXPECT_FALSE(badge->activeSelf()) << "the pad is ahead, in view";
    // Turned round, the pad lies behind: the arrow shows and points down the screen.
    ty::GameObject& truck = *gm.allTrucks[static_cast<size_t>(gm.currentTruckIndex)];
    truck.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    Frames(120);
    ASSERT_TRUE(badge->activeSelf());
    const ty::Transform& shape = *ty::FindObjectsOfType<FinishArrow>().front()->shape;
    const glm::vec3 up = shape.localRotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(up.y, -0.5f) << "the arrow points down the screen, behind the truck";
    GameManager::IsLevelComplete = true;  // nothing to find once won
    Frames(1);
    EXPECT_FALSE(badge->activeSelf());
    GameManager::IsLevelComplete = false;
}

TEST(FinishArrowDirections, EightSectorsAsTheScreenSeesThem) {
    struct Case {
        float dx, dy;
        float turn;  // degrees anticlockwise from up
    } cases[] = {{0, 1, 0},     {-1, 1, 45},   {-1, 0, 90},     {-1, -1, 135},    {0, -1, 180},
                 {1, -1, 225},  {1, 0, 270},   {1, 1, 315},     {1, 0.3f, 270},   {-1, -0.1f, 90}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FinishArrow::TurnFor(c.dx, c.dy), c.turn) << c.dx << "," << c.dy;
}

}  // namespace
}  // namespace tytest
