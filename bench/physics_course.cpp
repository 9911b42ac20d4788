// A truck driving through a course of 300 static colliders (a third of them triggers) and 20
// kinematic movers, with contact and trigger dispatch to recording components. Reports the cost
// of one full fixed step and of Bullet's own step of the same world, and the share our sync and
// dispatch add on top.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TruckController.h"

namespace {

struct Counter : ty::Component {
    long hits = 0;
    void OnCollisionEnter(const ty::Collision&) override { ++hits; }
    void OnCollisionExit(const ty::Collision&) override { ++hits; }
    void OnTriggerEnter(ty::Collider&) override { ++hits; }
    void OnTriggerStay(ty::Collider&) override { ++hits; }
    void OnTriggerExit(ty::Collider&) override { ++hits; }
};

struct Course {
    std::unique_ptr<ty::Engine> engine;
    ty::PhysicsModule* physics = nullptr;
    ty::TruckController* truck = nullptr;
    std::vector<ty::Rigidbody*> movers;
    int frame = 0;

    Course() {
        engine = std::make_unique<ty::Engine>();
        physics = &engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
        ty::SceneManager::SetBuildScene(0, "course", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        engine->Frame(1.0f / 60.0f);
        ty::Scene& s = ty::SceneManager::GetActiveScene();
        auto box = [&](const char* name, glm::vec3 p, glm::vec3 size, bool trigger) -> ty::GameObject& {
            ty::GameObject& go = s.CreateObject(name);
            go.transform().SetPosition(p);
            auto& b = go.AddComponent<ty::BoxCollider>();
            b.SetSize(size);
            b.SetTrigger(trigger);
            go.AddComponent<Counter>();
            return go;
        };
        box("Ground", {0, -0.5f, 150}, {300, 1, 400}, false);
        // 299 more static colliders along both sides of a 12 m lane, every third a trigger
        // spanning the lane (the truck drives through those).
        for (int i = 0; i < 299; ++i) {
            float z = 5.0f + i * 1.0f;
            if (i % 3 == 0) box("Gate", {0, 1.5f, z}, {12, 3, 0.3f}, true);
            else box("Post", {(i % 3 == 1 ? -7.0f : 7.0f), 1, z}, {0.5f, 2, 0.5f}, false);
        }
        for (int i = 0; i < 20; ++i) {
            ty::GameObject& m = box("Mover", {(i % 2 ? -8.5f : 8.5f), 1, 10.0f + i * 14}, {1, 2, 1}, false);
            auto& rb = m.AddComponent<ty::Rigidbody>();
            rb.SetKinematic(true);
            movers.push_back(&rb);
        }
        ty::GameObject& t = s.CreateObject("Truck");
        t.AddComponent<ty::Rigidbody>();
        t.AddComponent<Counter>();
        t.CreateChild("Chassis").AddComponent<ty::BoxCollider>().SetSize({2.2f, 0.7f, 6});
        t.transform().Find("Chassis")->SetLocalPosition({0, 1.25f, 0});
        truck = &t.AddComponent<ty::TruckController>();
        truck->readKeyboard = truck->readGamepad = false;
        truck->codeInput.throttle = 0.6f;
        for (int i = 0; i < 60; ++i) engine->Frame(1.0f / 60.0f);
    }

    // What FixedUpdate does each step: movers slide, the truck reads its input.
    void Drive() {
        ++frame;
        for (size_t i = 0; i < movers.size(); ++i) {
            glm::vec3 p = movers[i]->transform().position();
            movers[i]->MovePosition({(i % 2 ? -8.5f : 8.5f) + std::sin(frame * 0.05f + i) * 1.5f, p.y, p.z});
        }
        truck->FixedUpdate();
        if (truck->transform().position().z > 290) truck->transform().SetPosition({0, 0, 0});
    }
};

constexpr float kDt = 1.0f / 60.0f;

void BM_FullFixedStep(benchmark::State& state) {
    Course c;
    for (auto _ : state) {
        c.Drive();
        c.physics->FixedStep(kDt);
    }
    state.counters["pairs"] = static_cast<double>(c.physics->touchingPairCount());
}
BENCHMARK(BM_FullFixedStep)->Unit(benchmark::kMicrosecond);

// Bullet's step and ours timed stage by stage in one loop, so the ratio compares the very same
// steps (a separate bare-Bullet loop would skip the kinematic moves and see a different world).
void PrintRatio() {
    Course c;
    using Clock = std::chrono::steady_clock;
    double bullet = 0, ours = 0;
    const int steps = 3000;
    for (int i = 0; i < steps; ++i) {
        c.Drive();
        auto t0 = Clock::now();
        c.physics->ApplyPending();
        c.physics->SyncIn();
        auto t1 = Clock::now();
        c.physics->StepWorld(kDt);
        auto t2 = Clock::now();
        c.physics->SyncOut();
        c.physics->Dispatch();
        auto t3 = Clock::now();
        bullet += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ours += std::chrono::duration<double, std::micro>((t1 - t0) + (t3 - t2)).count();
    }
    std::printf("physics course: %d steps, Bullet step %.1f us, sync+dispatch %.1f us, "
                "full step %.1f us, overhead %.1f %% of Bullet's step (goal <= 15 %%)\n",
                steps, bullet / steps, ours / steps, (bullet + ours) / steps, 100.0 * ours / bullet);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintRatio();
    benchmark::Shutdown();
    return 0;
}
