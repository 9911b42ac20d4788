// What every catalogue truck is drawn with: its parts stay about its colliders' box (nothing
// floats off or sinks into the ground), the static parts are merged into a few meshes, and the
// lamp groups and the night's light pool are there to switch.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/content/TruckBuilder.h"
#include "scenes/content/TruckCatalog.h"

namespace tytest {
namespace {

struct Box3 {
    glm::vec3 lo{1e9f}, hi{-1e9f};
    void Grow(glm::vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

// A part's bounds in the truck's own space.
Box3 Bounds(const ty::MeshRenderer& r, const glm::mat4& toTruck) {
    Box3 b;
    const glm::vec3 lo = r.mesh->boundsMin(), hi = r.mesh->boundsMax();
    for (int i = 0; i < 8; ++i)
        b.Grow(glm::vec3(toTruck * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f)));
    return b;
}

class TruckModel : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<ty::Engine>();
        engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
        ty::SceneManager::SetBuildScene(0, "trucks", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        engine->Frame(1.0f / 60.0f);
    }
    std::unique_ptr<ty::Engine> engine;
};

TEST_F(TruckModel, EveryTrucksPartsStayAboutItsCollidersAndAreMergedIntoFewMeshes) {
    // Mirrors and the roof's deflector reach a little past the colliders, by design.
    constexpr float kReach = 0.35f;
    for (const content::TruckEntry& entry : content::Trucks()) {
        SCOPED_TRACE(entry.truckName);
        content::BuiltTruck truck = content::BuildTruck(ty::SceneManager::GetActiveScene(), entry, true);
        const glm::mat4 toTruck = glm::inverse(truck.root->transform().localToWorldMatrix());
        Box3 colliders;
        for (ty::BoxCollider* c : truck.root->GetComponentsInChildren<ty::BoxCollider>()) {
            const glm::vec3 half = c->size() * 0.5f;
            const glm::mat4 m = toTruck * c->transform().localToWorldMatrix();
            for (float s : {-1.0f, 1.0f})
                colliders.Grow(glm::vec3(m * glm::vec4(c->center() + s * half, 1.0f)));
        }
        int staticRenderers = 0;
        for (ty::MeshRenderer* r : truck.root->GetComponentsInChildren<ty::MeshRenderer>(true)) {
            const std::string name = r->gameObject().name();
            SCOPED_TRACE(name);
            ASSERT_TRUE(r->mesh) << "a renderer without a mesh";
            // The patches on the ground (the lamps' pool, the contact shadow) are not parts.
            if (name == "LightPool") continue;
            if (name == "ContactShadow") {
                const Box3 b = Bounds(*r, toTruck * r->transform().localToWorldMatrix());
                EXPECT_LT(b.hi.y, 0.05f) << "flat on the ground";
                EXPECT_FALSE(r->castShadows);
                EXPECT_GE(b.hi.x - b.lo.x, colliders.hi.x - colliders.lo.x) << "as wide as the truck";
                EXPECT_GE(b.hi.z - b.lo.z, colliders.hi.z - colliders.lo.z - 0.2f) << "and about as long";
                continue;
            }
            const Box3 b = Bounds(*r, toTruck * r->transform().localToWorldMatrix());
            EXPECT_GE(b.lo.y, -0.01f) << "sunk into the ground";
            EXPECT_GE(b.lo.x, colliders.lo.x - kReach);
            EXPECT_LE(b.hi.x, colliders.hi.x + kReach);
            EXPECT_LE(b.hi.y, colliders.hi.y + kReach) << "floats over the truck";
            EXPECT_GE(b.lo.z, colliders.lo.z - kReach);
            EXPECT_LE(b.hi.z, colliders.hi.z + kReach);
            if (name.rfind("Wheel", 0) != 0) ++staticRenderers;
        }
        // Four finishes and three lamp groups; the wheels turn, so each has its own renderer.
        EXPECT_LE(staticRenderers, 7);
        ASSERT_NE(truck.headlights, nullptr);
        ASSERT_NE(truck.brakeLights, nullptr);
        ASSERT_NE(truck.reverseLights, nullptr);
        for (ty::MeshRenderer* lamps : {truck.headlights, truck.brakeLights, truck.reverseLights}) {
            EXPECT_FALSE(lamps->castShadows);
            EXPECT_EQ(lamps->material().emission, glm::vec3(0.0f)) << "unlit as built";
        }
        // The head lamps face forwards and the brake lamps backwards.
        EXPECT_GT(Bounds(*truck.headlights, toTruck * truck.headlights->transform().localToWorldMatrix()).lo.z, 0.0f);
        EXPECT_LT(Bounds(*truck.brakeLights, toTruck * truck.brakeLights->transform().localToWorldMatrix()).hi.z, 0.0f);
        ASSERT_NE(truck.lightPool, nullptr);
        EXPECT_FALSE(truck.lightPool->activeSelf()) << "the pool of light is for the night";
        truck.root->SetActive(false);
    }
}

}  // namespace
}  // namespace tytest
