// Fail zones and the finish pad deciding a level attempt: lives, warnings, the fail at the third
// life, the win and the pad's three looks, on the cone-row test course. Most cases hand the
// contact to the detector as the physics module would; the zone-twice and pad cases put the
// truck itself on the cones and the pad and let the world report the contacts.
#include <gtest/gtest.h>

#include "level_objects/CollisionDetector.h"
#include "level_objects/FailZoneAnimation.h"
#include "level_objects/PlayerTrigger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "progress/PrefKeys.h"
#include "support/LevelFixture.h"

namespace tytest {
namespace {

// Starts the cone-row level and collects the truck, its chassis collider, the finish pad and four
// fail zones for the tests. Contacts arrive in two ways: Touch and TruckTouches call the detector
// directly, with no physics step, while MoveProbe places the truck and steps the world. SetUp must
// set the level and the extra content before StartLevel.
class OutcomeDetectorsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The cone row: three knockable fail cones in the lane before the finish pad. A fourth
        // zone past the pad and a rock (not the truck) join it for the cases that need them.
        ty::PlayerPrefs::SetInt(keys::kCurrentLevel, kConeRow);
        // Only stored here; it adds its objects to the scene when the level is built, so it has to
        // be assigned before StartLevel.
        extraContent = [](ty::Scene& s, GameManager& g) {
            ty::GameObject& zone = g.AllLevels[kConeRow]->CreateChild("FailCone3");
            zone.transform().SetLocalPosition({0.0f, 0.5f, 60.0f});
            zone.AddComponent<ty::BoxCollider>();
            // The type is set by hand, since a zone counts as a fail zone only with LevelFail.
            zone.AddComponent<CollisionDetector>().collision = CollisionDetector::CollisionType::LevelFail;
            ty::GameObject& rock = s.CreateObject("Rock");
            rock.transform().SetPosition({50.0f, 1.0f, 50.0f});
            rock.AddComponent<ty::BoxCollider>();
        };
        StartLevel();
        ASSERT_TRUE(gm().AllLevels[kConeRow]->activeSelf());
        ty::Transform& course = gm().AllLevels[kConeRow]->transform();
        // Zones are stored by cone number: 0 to 2 belong to the course, 3 is the one added above.
        for (int i = 0; i < 4; ++i) {
            ty::Transform* cone = course.Find("FailCone" + std::to_string(i));
            ASSERT_TRUE(cone) << "cone " << i;
            zones.push_back(cone->gameObject().GetComponent<CollisionDetector>());
            ASSERT_TRUE(zones.back());
        }
        // A fatal failure in SetUp keeps the test body from running, so tests use these pointers
        // without checking them again.
        probe = gm().allTrucks[static_cast<size_t>(gm().currentTruckIndex)].TryGet();
        ASSERT_TRUE(probe && probe->activeSelf());
        ty::Transform* chassis = probe->transform().Find("ChassisCollider");
        ASSERT_TRUE(chassis);
        probeCollider = chassis->gameObject().GetComponent<ty::BoxCollider>();
        rockCollider = Named("Rock").GetComponent<ty::BoxCollider>();
        ty::Transform* pad = course.Find("FinishPoint");
        ASSERT_TRUE(pad);
        padCollider = pad->gameObject().GetComponent<ty::BoxCollider>();
        ASSERT_TRUE(probeCollider && rockCollider && padCollider);
        // The pad starts white; the later checks for a changed or unchanged look rest on this.
        ASSERT_EQ(PadTexture(), gm().whiteTexture);
    }

    // Index into AllLevels and also the value stored as the current level, counted from 0.
    static constexpr int kConeRow = 1;

    // The detector is given both the touching object and its collider, so a test can pass the rock
    // in place of the truck.
    void Touch(CollisionDetector& zone, ty::GameObject& by, ty::Collider& collider) {
        zone.OnCollisionEnter(ty::Collision{by, collider});
    }
    void TruckTouches(int zone) { Touch(*zones[static_cast<size_t>(zone)], *probe, *probeCollider); }
    ty::TexturePtr PadTexture() const {
        return padCollider->gameObject().GetComponent<ty::MeshRenderer>()->material().mainTexture();
    }
    // Puts the truck (at rest, facing along the lane) with its centre at `p` and lets the world
    // report the contacts.
    void MoveProbe(glm::vec3 p) {
        probe->transform().SetPosition(p);
        probe->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
        // Speed left from an earlier move would carry the truck away from the place under test.
        if (auto* body = probe->GetComponent<ty::Rigidbody>()) {
            body->SetVelocity({0.0f, 0.0f, 0.0f});
            body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
        }
        // Several steps, so that the world can report the entry and then the stay; a pad test
        // therefore ends on the stay's look.
        Step(3);
    }

    // Looked up at each call from the truck's FinishProbe child; null if the child or its
    // component is absent.
    PlayerTrigger* Trigger() const {
        ty::Transform* p = probe->transform().Find("FinishProbe");
        return p ? p->gameObject().GetComponent<PlayerTrigger>() : nullptr;
    }

    // Found in SetUp and not owned: the scene owns these objects, so the pointers hold only while
    // this level stays loaded.
    ty::GameObject* probe = nullptr;
    ty::Collider* probeCollider = nullptr;
    ty::Collider* rockCollider = nullptr;
    ty::Collider* padCollider = nullptr;
    std::vector<CollisionDetector*> zones;
};

TEST_F(OutcomeDetectorsTest, ThreeZonesWarnInOrderAndTheThirdFailsTheLevel) {
    // The third text is the first one again, not a message of its own.
    const char* expected[] = {"Be carefull!", "Drive Carefully, this is your last chance", "Be carefull!"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TruckTouches(i);
        EXPECT_EQ(gm().timesFailed, i + 1);
        EXPECT_EQ(gm().message_text->text, expected[i]);
        EXPECT_TRUE(gm().messageBox->activeSelf());
        // Life icons go out from index 0: after the first hit icon 0 is off and 1 and 2 are on;
        // after the third all are off.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(gm().lifeCoutnTruck[static_cast<size_t>(k)]->activeSelf(), k > i);
        EXPECT_EQ(GameManager::IsLevelFail, i == 2);
    }
    EXPECT_TRUE(gm().levelFailPanel->activeSelf());
    // The fail slows the game almost to a standstill but not to zero.
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 0.001f);
    EXPECT_TRUE(Logged("Level fail"));
    engine().Simulate(3.0f);
    EXPECT_TRUE(gm().messageBox->activeSelf()) << "the warning stays up over the fail screen";
    EXPECT_EQ(gm().message_text->text, "Be carefull!");
}

TEST_F(OutcomeDetectorsTest, AZoneTouchedTwiceInTheWorldCostsOneLife) {
    ty::Transform& cone = zones[0]->transform();
    const glm::vec3 conePlace = cone.position();
    MoveProbe(conePlace + glm::vec3(0.0f, 0.3f, 0.0f));  // onto the first cone
    EXPECT_EQ(gm().timesFailed, 1);
    // Drives off the cone, so that the next placement makes a new contact instead of continuing
    // the old one.
    MoveProbe({0.0f, 0.3f, -5.0f});
    // The cone can be knocked over, so it is put back upright at its old place; otherwise the
    // second move might miss it and the test would pass for the wrong reason.
    cone.SetPosition(conePlace);  // stood up again where it was
    cone.SetEulerAngles({0.0f, 0.0f, 0.0f});
    Step();
    MoveProbe(conePlace + glm::vec3(0.0f, 0.3f, 0.0f));
    EXPECT_EQ(gm().timesFailed, 1);
    // A fresh cone still costs a life, which shows that contacts are still being counted.
    MoveProbe(zones[1]->transform().position() + glm::vec3(0.0f, 0.3f, 0.0f));  // the second cone
    EXPECT_EQ(gm().timesFailed, 2);
}

TEST_F(OutcomeDetectorsTest, NoLifeIsLostAfterAWinDuringAFailOrWhilePaused) {
    // The flags are static, so each is cleared again before the next is tried; one left set would
    // hide the effect of the others and stop the last touch from counting.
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
    // Three contacts that must cost nothing: the rock on a real fail zone, then the truck on a
    // zone of type Non and on one of type LevelComplete.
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
    // Starts disabled, so that only the hit can be what enables and plays it.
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
    // Zones 0 to 2 were used up before the revive, so these touches leave the count at 0; only
    // zone 3 can still take a life.
    for (int i = 0; i < 3; ++i) TruckTouches(i);
    EXPECT_EQ(gm().timesFailed, 0) << "spent zones stay spent";
    TruckTouches(3);
    EXPECT_EQ(gm().timesFailed, 1);
    EXPECT_FALSE(gm().lifeCoutnTruck[0]->activeSelf());
}

TEST_F(OutcomeDetectorsTest, DrivingOntoThePadWinsOnceAndTheTextureFollowsTheTruck) {
    const glm::vec3 onPad = padCollider->transform().position() + glm::vec3(0.0f, 0.3f, 0.0f);
    // 20 units back along the lane, clear of the pad, so that the exit is reported.
    const glm::vec3 offPad = onPad - glm::vec3(0.0f, 0.0f, 20.0f);
    MoveProbe(onPad);
    EXPECT_TRUE(GameManager::IsLevelComplete);
    // Counts log lines rather than reading the flag, because the flag alone could not show a
    // second win.
    EXPECT_EQ(LogLinesWith("Level Complete").size(), 1u);
    EXPECT_EQ(PadTexture(), gm().greenTexture) << "green replaces yellow while the truck stays";
    EXPECT_TRUE(Logged("player is in trigger stay mode"));
    EXPECT_TRUE(gm().levelCompleteCam->enabled());

    MoveProbe(offPad);
    EXPECT_EQ(PadTexture(), gm().whiteTexture);
    EXPECT_TRUE(Logged("player is in trigger Exit mode"));
    MoveProbe(onPad);
    EXPECT_EQ(LogLinesWith("Level Complete").size(), 1u) << "no second win";
    EXPECT_EQ(PadTexture(), gm().greenTexture);
}

TEST_F(OutcomeDetectorsTest, EnteringThePadShowsYellowAtTheWin) {
    // Only the entry is delivered. Through MoveProbe the stay would follow and turn the pad green
    // before yellow could be checked.
    Trigger()->OnTriggerEnter(*padCollider);
    EXPECT_EQ(PadTexture(), gm().yellowTexture);
    EXPECT_TRUE(GameManager::IsLevelComplete);
}

TEST_F(OutcomeDetectorsTest, ThePadIgnoresTheTruckAfterTheThirdLifeButStillChangesLook) {
    for (int i = 0; i < 3; ++i) TruckTouches(i);
    ASSERT_TRUE(GameManager::IsLevelFail);
    auto& trigger = *Trigger();
    // After a fail the entry neither wins nor turns the pad yellow, while stay and exit still
    // switch it to green and back to white.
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
    auto& trigger = *Trigger();
    // The rock's collider stands for a trigger other than the finish pad: neither entry nor stay
    // may win or recolour the pad.
    trigger.OnTriggerEnter(*rockCollider);
    trigger.OnTriggerStay(*rockCollider);
    EXPECT_FALSE(GameManager::IsLevelComplete);
    EXPECT_EQ(PadTexture(), gm().whiteTexture);
}

}  // namespace
}  // namespace tytest
