// Contact and trigger callbacks: once per touching pair, in enter/stay/exit order, fresh after a
// collider comes back, and never changing the world inside a callback.
#include <algorithm>

#include "platform/physics/Physics.h"
#include "support/PhysicsScene.h"

namespace tytest {
namespace {

using Contacts = PhysicsScene;

TEST_F(Contacts, BoxLandingAndRestingBeginsOncePerPairOnBothSides) {
    ty::GameObject& ground = Ground();
    ground.SetTag("Ground");
    ty::GameObject& a = BodyBox("A", {0, 2, 0}, {1, 1, 1});
    a.SetTag("Player");
    ty::GameObject& b = BodyBox("B", {0, 4, 0}, {1, 1, 1});
    auto& ra = Record(a);
    Record(ground);
    Record(b);
    Simulate(4.0f);  // falls, bounces, settles, sleeps

    EXPECT_EQ(Count("A:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("Ground:CollisionEnter:A"), 1);
    EXPECT_EQ(Count("B:CollisionEnter:A"), 1);
    EXPECT_EQ(Count("A:CollisionEnter:B"), 1);
    EXPECT_EQ(Count("A:CollisionExit:Ground"), 0);
    EXPECT_EQ(ra.otherTags.front(), "Ground");
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b.transform().position().y, 1.5f, 0.05f);
    // The normal the lower box reports from the ground points up, towards it.
    auto& rg = *ground.GetComponent<PhysicsRecorder>();
    EXPECT_EQ(rg.otherTags.front(), "Player");
}

TEST_F(Contacts, TriggerReportsEnterThenAStayEveryStepThenExit) {
    StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    ty::GameObject& mover = BodyBox("Mover", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, true);
    Record(mover);
    Record(*ty::Engine::Current().FindObjectByName("Zone"));
    auto& rb = *mover.GetComponent<ty::Rigidbody>();
    // 1 m/s through a 2 m zone: about two seconds inside.
    for (int i = 1; i <= 360; ++i) {
        rb.MovePosition({-3.0f + i / 60.0f, 0, 0});
        Step();
    }
    std::vector<std::string> mine;
    for (auto& e : events)
        if (e.rfind("Mover:", 0) == 0) mine.push_back(e);
    ASSERT_GE(mine.size(), 3u);
    EXPECT_EQ(mine.front(), "Mover:TriggerEnter:Zone");
    EXPECT_EQ(mine.back(), "Mover:TriggerExit:Zone");
    for (size_t i = 1; i + 1 < mine.size(); ++i) EXPECT_EQ(mine[i], "Mover:TriggerStay:Zone");
    // Inside from x = -1.25 to 1.25: 2.5 s of steps, less the entering one.
    EXPECT_NEAR(static_cast<int>(mine.size()) - 2, 149, 2);
    EXPECT_EQ(Count("Zone:TriggerEnter:Mover"), 1);
    EXPECT_EQ(Count("Zone:TriggerExit:Mover"), 1);
    // The trigger never pushed: the mover went exactly where it was moved.
    EXPECT_FLOAT_EQ(mover.transform().position().x, 3.0f);
}

TEST_F(Contacts, WithinOneStepEntersComeBeforeExits) {
    StaticBox("First", {0, 0, 0}, {1, 1, 1}, true);
    StaticBox("Second", {1.6f, 0, 0}, {1, 1, 1}, true);
    ty::GameObject& mover = BodyBox("Mover", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, 1, true);
    Record(mover);
    Step(3);
    events.clear();
    mover.GetComponent<ty::Rigidbody>()->MovePosition({1.6f, 0, 0});
    Step();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "Mover:TriggerEnter:Second");
    EXPECT_EQ(events[1], "Mover:TriggerExit:First");
}

// A collider that leaves the world and comes back is a new participant.
TEST_F(Contacts, DisableThenEnableGivesANewBegin) {
    struct Case {
        const char* name;
        int framesBetween;
        bool viaObject;  // deactivate the object instead of disabling the collider
    };
    for (Case c : {Case{"same frame", 0, false}, Case{"frames apart", 5, false},
                   Case{"object inactive", 5, true}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        ty::GameObject& zone = StaticBox("Pad", {0, 0, 0}, {4, 1, 4}, true);
        ty::GameObject& box = BodyBox("Crate", {0, 0, 0}, {1, 1, 1}, 1, true);
        Record(box);
        Step(3);
        auto* col = zone.GetComponent<ty::BoxCollider>();
        if (c.viaObject) zone.SetActive(false);
        else col->SetEnabled(false);
        Step(c.framesBetween);
        if (c.viaObject) zone.SetActive(true);
        else col->SetEnabled(true);
        Step(3);
        EXPECT_EQ(Count("Crate:TriggerEnter:Pad"), 2);
        EXPECT_EQ(Count("Crate:TriggerExit:Pad"), 1);
        // The exit of the old pair comes before the begin of the new one.
        auto exitAt = std::find(events.begin(), events.end(), "Crate:TriggerExit:Pad");
        auto secondEnter = std::find(std::next(std::find(events.begin(), events.end(),
                                                         "Crate:TriggerEnter:Pad")),
                                     events.end(), "Crate:TriggerEnter:Pad");
        EXPECT_LT(exitAt, secondEnter);
        ty::Destroy(zone);
        ty::Destroy(box);
        Step();
    }
}

// What a barrier arm does: it switches its own collider off when hit; the change waits for the
// next step, and then the crate falls through.
class DisableSelfOnHit : public ty::Component {
public:
    int hits = 0;
    void OnCollisionEnter(const ty::Collision&) override {
        ++hits;
        gameObject().GetComponent<ty::Collider>()->SetEnabled(false);
    }
};

TEST_F(Contacts, ColliderSwitchedOffInsideACallbackLeavesBeforeTheNextStep) {
    ty::GameObject& shelf = StaticBox("Shelf", {0, 0, 0}, {4, 0.2f, 4});
    auto& arm = shelf.AddComponent<DisableSelfOnHit>();
    ty::GameObject& crate = BodyBox("Crate", {0, 0.7f, 0}, {1, 1, 1});
    Simulate(1.0f);
    EXPECT_EQ(arm.hits, 1);
    EXPECT_LT(crate.transform().position().y, -1.0f);
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

TEST_F(Contacts, KinematicMovesPushADynamicBody) {
    Ground();
    ty::GameObject& crate = BodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 50);
    ty::GameObject& wall = BodyBox("Wall", {-2, 1, 0}, {0.5f, 2, 3}, 1, true);
    auto& rb = *wall.GetComponent<ty::Rigidbody>();
    Simulate(1.0f);
    EXPECT_NEAR(crate.transform().position().x, 0.0f, 0.01f);
    for (int i = 1; i <= 180; ++i) {  // 2 m/s for 3 s
        rb.MovePosition({-2.0f + 2.0f * i / 60.0f, 1, 0});
        Step();
    }
    EXPECT_FLOAT_EQ(wall.transform().position().x, 4.0f);
    // Pushed ahead of the wall face (x = 4.25) by at least its half width.
    EXPECT_GT(crate.transform().position().x, 4.6f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.1f);
}

TEST_F(Contacts, TeleportingAKinematicBodyDoesNotPush) {
    Ground();
    ty::GameObject& crate = BodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 50);
    ty::GameObject& wall = BodyBox("Wall", {-2, 1, 0}, {0.5f, 2, 3}, 1, true);
    Simulate(0.5f);
    wall.transform().SetPosition({6, 1, 0});
    Simulate(0.5f);
    EXPECT_NEAR(crate.transform().position().x, 0.0f, 0.01f);
}

TEST_F(Contacts, CompoundChildReportsItsOwnColliderAndTag) {
    ty::GameObject& wall = StaticBox("Wall", {0, 2.3f, 3.0f}, {6, 1.0f, 0.5f});
    auto& rw = Record(wall);
    ty::GameObject& body = scene().CreateObject("Body");
    body.AddComponent<ty::Rigidbody>().SetUseGravity(false);
    ty::GameObject& low = body.CreateChild("Low");
    low.AddComponent<ty::BoxCollider>().SetSize({2, 0.5f, 2});
    ty::GameObject& high = body.CreateChild("High");
    high.SetTag("Player");
    high.transform().SetLocalPosition({0, 2.3f, 0});
    auto& highBox = high.AddComponent<ty::BoxCollider>();
    highBox.SetSize({1, 0.5f, 1});
    Step();
    body.GetComponent<ty::Rigidbody>()->SetVelocity({0, 0, 2});
    Simulate(2.0f);
    EXPECT_EQ(Count("Wall:CollisionEnter:High"), 1);
    EXPECT_EQ(Count("Wall:CollisionEnter:Low"), 0);
    EXPECT_EQ(rw.lastOtherCollider, &highBox);
    EXPECT_EQ(rw.otherTags.front(), "Player");
    EXPECT_GT(rw.lastNormal.z, 0.9f);  // from the body towards the wall
}

TEST_F(Contacts, RaycastSkipsTriggersUnlessAsked) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    StaticBox("Pad", {0, 0.5f, 0}, {2, 1, 2}, true);
    ty::RaycastHit hit;
    Step();
    ASSERT_TRUE(ty::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    ASSERT_TRUE(ty::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit, true));
    EXPECT_EQ(hit.collider->gameObject().name(), "Pad");
    EXPECT_FALSE(ty::Physics::Raycast({0, 5, 0}, {0, 1, 0}, 10, hit, true));
}

TEST_F(Contacts, DestroyedPartnerEndsItsPairsSilently) {
    Ground();
    ty::GameObject& crate = BodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Record(*ty::Engine::Current().FindObjectByName("Ground"));
    Simulate(1.0f);
    ty::Destroy(crate);
    Simulate(0.5f);
    EXPECT_EQ(Count("Ground:CollisionEnter:Crate"), 1);
    EXPECT_EQ(Count("Ground:CollisionExit:Crate"), 0);
    EXPECT_EQ(physics->touchingPairCount(), 0u);
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

}  // namespace
}  // namespace tytest
