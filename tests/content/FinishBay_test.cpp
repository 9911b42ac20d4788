// The finish pad counts the truck when it stands wholly inside the painted bay: for every truck
// of the catalogue on every shipped pad, the pad's trigger is the bay shrunk by that truck's
// footprint and its probe, so the probe overlaps it exactly when the footprint fits inside the
// paint. Then the world itself: a truck parked off to one side but inside wins, one that pokes
// over the line does not.
#include <memory>

#include <gtest/gtest.h>

#include "level_objects/FinishBay.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "content/LevelFile.h"
#include "content/TruckBuilder.h"
#include "content/TruckCatalog.h"

namespace tytest {
namespace {

class PadProbe : public ty::Component {
public:
    int enters = 0;
    void OnTriggerEnter(ty::Collider& other) override { enters += other.CompareTag("FinishPoint"); }
};

class FinishBayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<ty::Engine>();
        engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
        ty::SceneManager::SetBuildScene(0, "bay", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        engine->Frame(1.0f / 60.0f);
    }
    ty::Scene& scene() { return ty::SceneManager::GetActiveScene(); }
    std::unique_ptr<ty::Engine> engine;
};

// Does a footprint of `size` centred at `at` (bay axes, lined up) stay inside the bay?
bool Inside(glm::vec2 at, glm::vec2 size, glm::vec2 bay) {
    return std::fabs(at.x) + size.x * 0.5f <= bay.x * 0.5f + 1e-4f &&
           std::fabs(at.y) + size.y * 0.5f <= bay.y * 0.5f + 1e-4f;
}

TEST_F(FinishBayTest, EveryTruckOnEveryPadOverlapsExactlyWhenItFitsInsideThePaint) {
    const auto& levels = content::Levels();
    ASSERT_EQ(levels.size(), 48u);
    for (const content::TruckEntry& entry : content::Trucks()) {
        content::BuiltTruck truck = content::BuildTruck(scene(), entry, true);
        const TruckFootprint f = FinishBay::FootprintOf(*truck.root);
        ASSERT_TRUE(truck.finishProbe);
        EXPECT_TRUE(truck.finishProbe->CompareTag("Player"));
        const glm::vec3 p = truck.finishProbe->transform().localPosition();
        EXPECT_NEAR(p.x, f.centre.x, 1e-4f) << entry.truckName << ": the probe stands at the footprint's middle";
        EXPECT_NEAR(p.z, f.centre.y, 1e-4f) << entry.truckName;
        EXPECT_NEAR(f.size.x, entry.look.width, 0.1f) << entry.truckName;
        for (size_t l = 0; l < levels.size(); ++l) {
            SCOPED_TRACE(entry.truckName + " on level " + std::to_string(l + 1));
            const glm::vec2 bay(levels[l].finishSize.x, levels[l].finishSize.z);
            const glm::vec2 t = FinishBay::TriggerSize(bay, f.size);
            // Room to stop in: at least a few centimetres each way for the tightest pairing.
            EXPECT_GT(t.x, 0.1f);
            EXPECT_GT(t.y, 0.5f);
            // The probe's centre may go as far as the trigger's edge plus half the probe.
            const glm::vec2 reach = (t + glm::vec2(FinishBay::kProbeSize)) * 0.5f;
            for (glm::vec2 corner : {reach, glm::vec2(-reach.x, reach.y), -reach, glm::vec2(reach.x, -reach.y)}) {
                EXPECT_TRUE(Inside(corner, f.size, bay)) << "at the edge of the overlap it still fits";
                EXPECT_FALSE(Inside(corner * 1.0f + glm::sign(corner) * 0.01f, f.size, bay))
                    << "a centimetre further it crosses the paint";
            }
        }
    }
}

TEST_F(FinishBayTest, TriggerSizeIsTheBayLessTheTruckAndTheProbeAndNeverVanishes) {
    const glm::vec2 t = FinishBay::TriggerSize({6.0f, 12.0f}, {2.4f, 8.0f});
    EXPECT_NEAR(t.x, 6.0f - 2.4f - FinishBay::kProbeSize, 1e-5f);
    EXPECT_NEAR(t.y, 12.0f - 8.0f - FinishBay::kProbeSize, 1e-5f);
    EXPECT_EQ(FinishBay::TriggerSize({2.0f, 6.0f}, {2.4f, 8.0f}), glm::vec2(FinishBay::kLeastTrigger));
}

// A pad of 6 x 12.4 m and the longest truck, standing at rest at `offset` from the bay's middle.
int EntersAt(ty::Scene& scene, ty::Engine& engine, glm::vec2 offset, float yaw = 0.0f) {
    const content::TruckEntry& entry = content::Trucks().back();
    ty::GameObject& pad = scene.CreateObject("FinishPoint");
    pad.SetTag("FinishPoint");
    pad.transform().SetPosition({0.0f, 0.02f, 40.0f});
    pad.AddComponent<ty::BoxCollider>().SetTrigger(true);
    auto& bay = pad.AddComponent<FinishBay>();
    bay.baySize = {6.0f, 12.4f};
    content::BuiltTruck truck = content::BuildTruck(scene, entry, true);
    bay.FitTo(FinishBay::FootprintOf(*truck.root));
    auto& probe = truck.finishProbe->AddComponent<PadProbe>();
    const TruckFootprint f = FinishBay::FootprintOf(*truck.root);
    truck.root->transform().SetPosition({offset.x - f.centre.x, 0.05f, 40.0f + offset.y - f.centre.y});
    truck.root->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    truck.root->GetComponent<ty::Rigidbody>()->SetKinematic(true);
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60.0f);
    return probe.enters;
}

TEST_F(FinishBayTest, ATruckParkedOffToOneSideButInsideCountsAndOneOverThePaintDoesNot) {
    const float w = FinishBay::FootprintOf(*content::BuildTruck(scene(), content::Trucks().back(), true).root).size.x;
    const float side = (6.0f - w) * 0.5f;  // the truck's flank on the paint
    EXPECT_EQ(EntersAt(scene(), *engine, {side - 0.05f, 0.5f}), 1) << "off-centre, wholly inside";
}

TEST_F(FinishBayTest, ATruckOverThePaintDoesNotCount) {
    const float w = FinishBay::FootprintOf(*content::BuildTruck(scene(), content::Trucks().back(), true).root).size.x;
    const float side = (6.0f - w) * 0.5f;
    EXPECT_EQ(EntersAt(scene(), *engine, {side + 0.25f, 0.0f}), 0) << "a quarter metre over the side line";
    EXPECT_EQ(EntersAt(scene(), *engine, {0.0f, 1.6f}), 0) << "the nose over the stop line";
}

}  // namespace
}  // namespace tytest
