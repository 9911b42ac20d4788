/*
 * Gives core tests an engine that advances only when step or simulate is called, and a record of
 * the callbacks it makes. CoreTest empties the process-wide trace before it builds the engine;
 * Tracer components then append to it in the order they are called, and Only and Count read it
 * back, while Errors reads the captured log. Entries pile up until a test clears them, so a count
 * covers the time since SetUp or the last clear.
 */
#pragma once
// A headless engine driven with explicit time, and a component that writes every callback it
// receives into a shared trace ("name.Callback").
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ty::test {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

class Tracer : public Component {
public:
    explicit Tracer(std::string id, int order = 0, bool enabled = true) : id_(std::move(id)), order_(order) {
        // Set in the constructor, before the component belongs to an object, so a tracer can start
        // out disabled instead of being switched off later.
        SetEnabled(enabled);
    }
    int ExecutionOrder() const override { return order_; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { Trace().push_back(id_ + "." + what); }
    const std::string& id() const { return id_; }

private:
    std::string id_;
    int order_;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCapture();
        Trace().clear();
        engine = std::make_unique<Engine>(config());
    }
    void TearDown() override {
        engine.reset();
        Log::SetConsole(true);
    }
    // Derived fixtures may override this: SetUp calls it on the finished object, which a base
    // constructor could not do.
    virtual EngineConfig config() const { return {}; }

    Scene& scene() { return SceneManager::GetActiveScene(); }
    void step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine->Frame(dt);
    }
    void simulate(float seconds) { engine->Simulate(seconds); }

    // Trace entries, optionally only those of one callback, for compact comparisons.
    static std::vector<std::string> Only(const std::string& callback) {
        std::vector<std::string> out;
        // The dot before the suffix is checked because "x.FixedUpdate" and "x.LateUpdate" also end
        // in "Update"; asking for "Update" must return just "x.Update".
        for (auto& t : Trace())
            if (t.size() > callback.size() && t.compare(t.size() - callback.size(), callback.size(), callback) == 0 &&
                t[t.size() - callback.size() - 1] == '.')
                out.push_back(t);
        return out;
    }
    static int Count(const std::string& entry) {
        int n = 0;
        for (auto& t : Trace()) n += t == entry;
        return n;
    }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : Log::Captured())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace ty::test
