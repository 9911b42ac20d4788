// Fail zones and the finish pad deciding a level attempt: lives, warnings, the fail at the third
// life, the win and the pad's three looks. Most cases hand the contact to the detector as the
// physics module would; the zone-twice and pad cases drive a real body through the world.
#include <gtest/gtest.h>

#include "level_objects/CollisionDetector.h"
#include "level_objects/FailZoneAnimation.h"
#include "level_objects/PlayerTrigger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "support/CompactLevelScene.h"

namespace tytest {
namespace {

class OutcomeDetectorsTest : public CompactLevelFixture {
protected:
    void SetUp() override {
        CompactLevelFixture::SetUp();
        extraContent = [this](ty::Scene& s, GameManager& g) {
            g.yellowTexture = ty::Texture::FromPixels(1, 1, {255, 255, 0, 255}, "yellow");
            g.greenTexture = ty::Texture::FromPixels(1, 1, {0, 255, 0, 255}, "green");
            g.whiteTexture = ty::Texture::FromPixels(1, 1, {255, 255, 255, 255}, "white");
            ty::GameObject& truck = s.CreateObject("Probe");
            truck.SetTag("Player");
            truck.transform().SetPosition({0.0f, 1.0f, -20.0f});
            auto& body = truck.AddComponent<ty::Rigidbody>();
            body.SetUseGravity(false);
            body.SetMass(1000.0f);
            probeCollider = &truck.AddComponent<ty::BoxCollider>();
            truck.AddComponent<PlayerTrigger>();
            probe = &truck;
            ty::GameObject& rock = s.CreateObject("Rock");
            rock.transform().SetPosition({50.0f, 1.0f, 50.0f});
            rockCollider = &rock.AddComponent<ty::BoxCollider>();
            for (int i = 0; i < 4; ++i) {
                ty::GameObject& zone = s.CreateObject("Zone" + std::to_string(i));
                zone.transform().SetPosition({10.0f * i, 1.0f, 0.0f});
                zone.AddComponent<ty::BoxCollider>();
                auto& d = zone.AddComponent<CollisionDetector>();
                d.collision = CollisionDetector::CollisionType::LevelFail;
                zones.push_back(&d);
            }
            ty::GameObject& pad = s.CreateObject("FinishPad");
            pad.SetTag("FinishPoint");
            pad.transform().SetPosition({0.0f, 1.0f, 30.0f});
            pad.AddComponent<ty::MeshRenderer>().material().SetMainTexture(g.whiteTexture);
            auto& trigger = pad.AddComponent<ty::BoxCollider>();
            trigger.SetTrigger(true);
            trigger.SetSize({4.0f, 3.0f, 4.0f});
            padCollider = &trigger;
        };
        StartLevel();
    }

    void Touch(CollisionDetector& zone, ty::GameObject& by, ty::Collider& collider) {
        zone.OnCollisionEnter(ty::Collision{by, collider});
    }
    void TruckTouches(int zone) { Touch(*zones[static_cast<size_t>(zone)], *probe, *probeCollider); }
    ty::TexturePtr PadTexture() const {
        return padCollider->gameObject().GetComponent<ty::MeshRenderer>()->material().mainTexture();
    }
    void MoveProbe(glm::vec3 p) {
        probe->transform().SetPosition(p);
        Step(3);
    }

    ty::GameObject* probe = nullptr;
    ty::Collider* probeCollider = nullptr;
    ty::Collider* rockCollider = nullptr;
    ty::Collider* padCollider = nullptr;
    std::vector<CollisionDetector*> zones;
};

TEST_F(OutcomeDetectorsTest, ThreeZonesWarnInOrderAndTheThirdFailsTheLevel) {
    const char* expected[] = {"Be carefull!", "Drive Carefully, this is your last chance", "Be carefull!"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TruckTouches(i);
        EXPECT_EQ(gm().timesFailed, i + 1);
        EXPECT_EQ(gm().message_text->text, expected[i]);
        EXPECT_TRUE(gm().messageBox->activeSelf());
        for (int k = 0; k < 3; ++k) EXPECT_EQ(gm().lifeCoutnTruck[static_cast<size_t>(k)]->activeSelf(), k > i);
        EXPECT_EQ(GameManager::IsLevelFail, i == 2);
    }
    EXPECT_TRUE(gm().levelFailPanel->activeSelf());
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 0.001f);
    EXPECT_TRUE(Logged("Level fail"));
    engine->Simulate(3.0f);
    EXPECT_TRUE(gm().messageBox->activeSelf()) << "the warning stays up over the fail screen";
    EXPECT_EQ(gm().message_text->text, "Be carefull!");
}

TEST_F(OutcomeDetectorsTest, AZoneTouchedTwiceInTheWorldCostsOneLife) {
    MoveProbe({0.0f, 1.0f, 0.6f});  // overlapping Zone0
    EXPECT_EQ(gm().timesFailed, 1);
    MoveProbe({0.0f, 1.0f, -20.0f});
    MoveProbe({0.0f, 1.0f, 0.6f});
    EXPECT_EQ(gm().timesFailed, 1);
    MoveProbe({10.0f, 1.0f, 0.6f});  // Zone1
    EXPECT_EQ(gm().timesFailed, 2);
}

TEST_F(OutcomeDetectorsTest, NoLifeIsLostAfterAWinDuringAFailOrWhilePaused) {
    for (bool* flag : {&GameManager::IsLevelComplete, &GameManager::IsLevelFail, &GameManager::IsLevelPause}) {
        *flag = true;
        TruckTouches(0);
        EXPECT_EQ(gm().timesFailed, 0);
        *flag = false;
    }
    TruckTouches(0);
    EXPECT_EQ(gm().timesFailed, 1) << "the zone was not spent by the ignored touches";
}

TEST_F(OutcomeDetectorsTest, OnlyTheTruckTouchingAFailZoneCounts) {
    ty::GameObject& rock = rockCollider->gameObject();
    Touch(*zones[0], rock, *rockCollider);
    zones[1]->collision = CollisionDetector::CollisionType::Non;
    zones[2]->collision = CollisionDetector::CollisionType::LevelComplete;
    TruckTouches(1);
    TruckTouches(2);
    EXPECT_EQ(gm().timesFailed, 0);
    EXPECT_FALSE(gm().messageBox->activeSelf());
}

TEST_F(OutcomeDetectorsTest, TheHitZonesAnimationStartsAndAZoneWithoutOneWorksTheSame) {
    auto& animation = zones[0]->gameObject().AddComponent<FailZoneAnimation>();
    animation.SetEnabled(false);
    Step();
    TruckTouches(0);
    EXPECT_TRUE(animation.enabled());
    EXPECT_TRUE(animation.isPlaying());
    TruckTouches(1);
    EXPECT_EQ(gm().timesFailed, 2);
}

TEST_F(OutcomeDetectorsTest, ReviveGivesThreeLivesAgainstTheZonesNotYetTouched) {
    for (int i = 0; i < 3; ++i) TruckTouches(i);
    ASSERT_TRUE(GameManager::IsLevelFail);
    gm().Revive();
    for (int i = 0; i < 3; ++i) TruckTouches(i);
    EXPECT_EQ(gm().timesFailed, 0) << "spent zones stay spent";
    TruckTouches(3);
    EXPECT_EQ(gm().timesFailed, 1);
    EXPECT_FALSE(gm().lifeCoutnTruck[0]->activeSelf());
}

TEST_F(OutcomeDetectorsTest, DrivingOntoThePadWinsOnceAndTheTextureFollowsTheTruck) {
    MoveProbe({0.0f, 1.0f, 30.0f});
    EXPECT_TRUE(GameManager::IsLevelComplete);
    EXPECT_EQ(LogLinesWith("Level Complete").size(), 1u);
    EXPECT_EQ(PadTexture(), gm().greenTexture) << "green replaces yellow while the truck stays";
    EXPECT_TRUE(Logged("player is in trigger stay mode"));
    EXPECT_TRUE(gm().levelCompleteCam->enabled());

    MoveProbe({0.0f, 1.0f, -20.0f});
    EXPECT_EQ(PadTexture(), gm().whiteTexture);
    EXPECT_TRUE(Logged("player is in trigger Exit mode"));
    MoveProbe({0.0f, 1.0f, 30.0f});
    EXPECT_EQ(LogLinesWith("Level Complete").size(), 1u) << "no second win";
    EXPECT_EQ(PadTexture(), gm().greenTexture);
}

TEST_F(OutcomeDetectorsTest, EnteringThePadShowsYellowAtTheWin) {
    probe->GetComponent<PlayerTrigger>()->OnTriggerEnter(*padCollider);
    EXPECT_EQ(PadTexture(), gm().yellowTexture);
    EXPECT_TRUE(GameManager::IsLevelComplete);
}

TEST_F(OutcomeDetectorsTest, ThePadIgnoresTheTruckAfterTheThirdLifeButStillChangesLook) {
    for (int i = 0; i < 3; ++i) TruckTouches(i);
    ASSERT_TRUE(GameManager::IsLevelFail);
    auto& trigger = *probe->GetComponent<PlayerTrigger>();
    trigger.OnTriggerEnter(*padCollider);
    EXPECT_FALSE(GameManager::IsLevelComplete);
    EXPECT_EQ(PadTexture(), gm().whiteTexture);
    trigger.OnTriggerStay(*padCollider);
    EXPECT_EQ(PadTexture(), gm().greenTexture);
    trigger.OnTriggerExit(*padCollider);
    EXPECT_EQ(PadTexture(), gm().whiteTexture);
    EXPECT_FALSE(gm().levelCompleteCam->enabled());
}

TEST_F(OutcomeDetectorsTest, OtherTriggersChangeNothing) {
    auto& trigger = *probe->GetComponent<PlayerTrigger>();
    trigger.OnTriggerEnter(*rockCollider);
    trigger.OnTriggerStay(*rockCollider);
    EXPECT_FALSE(GameManager::IsLevelComplete);
    EXPECT_EQ(PadTexture(), gm().whiteTexture);
}

}  // namespace
}  // namespace tytest
