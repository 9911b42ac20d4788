/*
 * Runs physics on small scenes put together in code: a test places boxes or a truck, attaches
 * recorders with Record, steps frames of 1/60 s and then counts the entries. Recorders made
 * through Record share the fixture's one event list, so callbacks on several objects stand there
 * in the order they came. The list is not emptied between steps, so Count covers the whole test so
 * far.
 */
#pragma once
// A headless engine with input, physics and tween modules and an empty active scene, plus
// builders for boxes and a test truck, and a recorder component that logs physics callbacks.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenModule.h"
#include "platform/vehicle/TruckController.h"

namespace tytest {

// Logs "<object>:<callback>:<other object>" for every physics callback it receives.
class PhysicsRecorder : public ty::Component {
public:
    // Borrowed, not owned. While it is null, Add drops the entry, but a collision still updates
    // the three fields below.
    std::vector<std::string>* log = nullptr;
    std::vector<std::string> otherTags;
    // Keeps pointing at the last collider after contact ends, so don't follow it once that object
    // has been destroyed.
    ty::Collider* lastOtherCollider = nullptr;
    glm::vec3 lastNormal{0.0f};
    void OnCollisionEnter(const ty::Collision& c) override {
        Add("CollisionEnter", c.gameObject.name());
        // One tag is added per collision entered, repeats included, so the index matches the order
        // of this recorder's CollisionEnter calls.
        otherTags.push_back(c.tag());
        lastOtherCollider = &c.collider;
        lastNormal = c.normal;
    }
    void OnCollisionExit(const ty::Collision& c) override { Add("CollisionExit", c.gameObject.name()); }
    void OnTriggerEnter(ty::Collider& o) override { Add("TriggerEnter", o.gameObject().name()); }
    void OnTriggerStay(ty::Collider& o) override { Add("TriggerStay", o.gameObject().name()); }
    void OnTriggerExit(ty::Collider& o) override { Add("TriggerExit", o.gameObject().name()); }

private:
    void Add(const char* what, const std::string& other) {
        if (log) log->push_back(gameObject().name() + ":" + what + ":" + other);
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        ty::Input::Reset();
        // A fixed seed gives each test the same sequence from ty::Random.
        ty::Random::Seed(7);
        engine = std::make_unique<ty::Engine>();
        engine->AddModule(std::make_unique<ty::InputModule>());
        // The engine owns the modules; `physics` and `tweens` are plain pointers into it and are
        // dead once TearDown resets the engine.
        physics = &engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
        tweens = &engine->AddModule(std::make_unique<ty::TweenModule>());
        ty::SceneManager::SetBuildScene(0, "physics-test", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        Step();
        ty::Log::ClearCapture();
    }
    void TearDown() override {
        // The engine is destroyed while `events` still exists, so a recorder called during
        // teardown would still write to a live list.
        engine.reset();
        ty::Input::Reset();
    }

    ty::Scene& scene() { return ty::SceneManager::GetActiveScene(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30.5, cut to 30 frames, while 0.005 s
    // gives 0.8 and runs none.
    void Simulate(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    ty::GameObject& StaticBox(const std::string& name, glm::vec3 pos, glm::vec3 size,
                              bool trigger = false) {
        ty::GameObject& go = scene().CreateObject(name);
        go.transform().SetPosition(pos);
        auto& box = go.AddComponent<ty::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return go;
    }
    ty::GameObject& BodyBox(const std::string& name, glm::vec3 pos, glm::vec3 size,
                            float mass = 1.0f, bool kinematic = false) {
        // Starts from a static, non-trigger box; adding the Rigidbody is what turns it into a
        // body.
        ty::GameObject& go = StaticBox(name, pos, size);
        auto& rb = go.AddComponent<ty::Rigidbody>();
        rb.SetMass(mass);
        rb.SetKinematic(kinematic);
        return go;
    }
    PhysicsRecorder& Record(ty::GameObject& go) {
        auto& r = go.AddComponent<PhysicsRecorder>();
        r.log = &events;
        return r;
    }
    int Count(const std::string& entry) const {
        // Compares whole entries, so counting "A:CollisionEnter:B" leaves out
        // "A:CollisionEnter:B2".
        return static_cast<int>(std::count(events.begin(), events.end(), entry));
    }
    // One unit thick and centred at y = -0.5, so its top face lies at y = 0.
    ty::GameObject& Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {800, 1, 800}); }

    // A two-axle test truck standing at `pos` facing +z: chassis and cab boxes below a body.
    ty::TruckController& Truck(glm::vec3 pos = {0, 0.05f, 0}, int axles = 2) {
        ty::GameObject& go = scene().CreateObject("Truck");
        go.SetTag("Player");
        go.transform().SetPosition(pos);
        go.AddComponent<ty::Rigidbody>();
        ty::GameObject& chassis = go.CreateChild("Chassis");
        chassis.SetTag("Player");
        chassis.transform().SetLocalPosition({0, 1.25f, 0});
        chassis.AddComponent<ty::BoxCollider>().SetSize({2.2f, 0.7f, 6.0f});
        ty::GameObject& cab = go.CreateChild("Cab");
        cab.SetTag("Player");
        // The cab rests exactly on the chassis: 2.3 - 0.7 and 1.25 + 0.35 both give 1.6.
        cab.transform().SetLocalPosition({0, 2.3f, 2.1f});
        cab.AddComponent<ty::BoxCollider>().SetSize({2.2f, 1.4f, 1.6f});
        ty::TruckTuning t;
        t.axles = axles;
        auto& truck = go.AddComponent<ty::TruckController>();
        // Both switches are off so that the truck does not read the keyboard or gamepad itself.
        truck.readKeyboard = false;
        truck.readGamepad = false;
        truck.SetTuning(t);
        return truck;
    }

    std::unique_ptr<ty::Engine> engine;
    ty::PhysicsModule* physics = nullptr;
    ty::TweenModule* tweens = nullptr;
    std::vector<std::string> events;
};

}  // namespace tytest
