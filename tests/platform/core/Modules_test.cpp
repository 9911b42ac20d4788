/*
 * Drives an engine frame by frame with small probe modules and components, and checks what it
 * calls on them, in which order, and how it reports their exceptions. The recording module writes
 * to the same trace as the Tracer components, so a single list shows how module hooks and
 * component callbacks interleave. A throwing hook or a nested frame must end up as one logged
 * error while the frame goes on. The last part is compiled only with TY_RULES and breaks the
 * ordering and threading rules on purpose, expecting the process to die with a given message.
 */
#include <algorithm>
#include <thread>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Rules.h"

#include "CoreFixture.h"

namespace ty::test {
namespace {

using Strings = std::vector<std::string>;

class Recorder : public EngineModule {
public:
    const char* ModuleName() const override { return "Recorder"; }
    void Animate(float) override {
        // Off by default, so the same module can also serve tests in which no hook fails.
        if (throwInAnimate) throw std::runtime_error("tween broke");
    }
    void OnSceneUnloading(Scene& s) override { Trace().push_back("unloading " + s.name()); }
    void OnObjectFreed(GameObject& go) override { Trace().push_back("freed " + go.name()); }
    bool throwInAnimate = false;
};

using ModulesTest = CoreTest;

TEST_F(ModulesTest, ThrowingHookIsLoggedWithTheModuleNameAndTheFrameGoesOn) {
    // The engine takes ownership, and the returned reference is good for as long as it keeps the
    // module.
    auto& rec = engine->AddModule(std::make_unique<Recorder>());
    EXPECT_EQ(engine->GetModule<Recorder>(), &rec);
    scene().CreateObject("t").AddComponent<Tracer>("t");
    rec.throwInAnimate = true;
    step();
    EXPECT_EQ(Errors(), Strings{"error: Recorder.Animate: tween broke"});
    // LateUpdate still ran in the frame whose Animate hook threw.
    EXPECT_EQ(Count("t.LateUpdate"), 1);
}

TEST_F(ModulesTest, ModulesHearOfSceneUnloadsAndEveryFreedObject) {
    engine->AddModule(std::make_unique<Recorder>());
    SceneManager::SetBuildScene(1, "menu", [](Scene& s) {
        GameObject& a = s.CreateObject("a");
        a.AddComponent<Tracer>("a");
        a.CreateChild("aChild");
    });
    SceneManager::SetBuildScene(2, "level", [](Scene& s) { s.CreateObject("b"); });
    SceneManager::LoadScene(1);
    step();
    // Drops what loading the menu recorded, so that the trace holds the change to the level and
    // nothing older.
    Trace().clear();
    SceneManager::LoadScene(2);
    step();
    // Starts the list at the unload notice. If that is missing, find returns the end, the list is
    // empty and the comparison fails.
    Strings teardown(std::find(Trace().begin(), Trace().end(), "unloading menu"), Trace().end());
    EXPECT_EQ(teardown, (Strings{"unloading menu", "a.OnDisable", "a.OnDestroy", "freed a", "freed aChild"}));
}

TEST_F(ModulesTest, ForEachComponentGuardsEachCall) {
    GameObject& go = scene().CreateObject("go");
    go.AddComponent<Tracer>("x");
    go.AddComponent<Tracer>("y");
    Strings seen;
    engine->ForEachComponent(go, "OnTriggerEnter", [&](Component& c) {
        // The cast is valid because only Tracers were added to this object.
        auto& t = static_cast<Tracer&>(c);
        // Throws for the first component, so seeing "y" shows that the guard surrounds each call
        // and not the whole loop. The logged name joins the component's class with the hook name
        // passed in.
        if (t.id() == "x") throw MissingObject("the object of type Collider has been destroyed");
        seen.push_back(t.id());
    });
    EXPECT_EQ(seen, Strings{"y"});
    EXPECT_EQ(Errors(), Strings{"error: Tracer.OnTriggerEnter: the object of type Collider has been destroyed"});
}

TEST_F(ModulesTest, FrameInsideAFrameIsRefused) {
    struct Nested : Component {
        Engine* e = nullptr;
        int updates = 0;
        void Update() override {
            ++updates;
            e->Frame(0.1f);
        }
    };
    auto& n = scene().CreateObject("n").AddComponent<Nested>();
    n.e = engine.get();
    step();
    step();
    EXPECT_EQ(n.updates, 2);
    EXPECT_EQ(Time::frameCount(), 2);  // the nested calls ran no frame
    // One refusal for each of the two steps.
    EXPECT_EQ(Errors(), Strings(2, "error: Engine.Frame: called from inside a frame; ignored"));
}

}  // namespace
}  // namespace ty::test

#ifdef TY_RULES
namespace ty::test {
namespace {

// The engine's ordering and threading rules stop a debug or sanitizer build at the fault.
class StagedProbe : public EngineModule {
public:
    explicit StagedProbe(ModuleStage s) : stage(s) {}
    const char* ModuleName() const override { return "StagedProbe"; }
    ModuleStage Stage() const override { return stage; }
    ModuleStage stage;
};

// Drains from a component callback, which is too late in the frame; the polling module below does
// it too early.
class DrainsInUpdate : public Component {
public:
    void Update() override { MainThreadQueue::Drain(); }
};

class DrainsWhilePolling : public EngineModule {
public:
    const char* ModuleName() const override { return "DrainsWhilePolling"; }
    void PollInput() override { MainThreadQueue::Drain(); }
};

using RulesDeathTest = CoreTest;

TEST_F(RulesDeathTest, ModulesOfAnEarlierStageCannotComeLater) {
    engine->AddModule(std::make_unique<StagedProbe>(ModuleStage::Input));
    engine->AddModule(std::make_unique<StagedProbe>(ModuleStage::Any));
    engine->AddModule(std::make_unique<StagedProbe>(ModuleStage::Physics));
    // Input, Any and Physics are accepted in that order, so Any may stand between two fixed
    // stages. Ui after Physics is refused as soon as it is added, with no frame run. The death
    // check runs in a child process, so this test's own engine is not affected.
    EXPECT_DEATH(engine->AddModule(std::make_unique<StagedProbe>(ModuleStage::Ui)), "in the order of their stages");
}

TEST_F(RulesDeathTest, TheQueueDrainsOnlyBetweenInputAndTheCallbacks) {
    MainThreadQueue::Drain();  // outside a frame: fine
    engine->AddModule(std::make_unique<DrainsWhilePolling>());
    EXPECT_DEATH(step(), "drains after the frame's input");
}

TEST_F(RulesDeathTest, AComponentCannotDrainTheQueue) {
    scene().CreateObject("d").AddComponent<DrainsInUpdate>();
    EXPECT_DEATH(step(), "drains after the frame's input");
}

TEST_F(RulesDeathTest, HandlesAreCheckedOnTheMainThreadOnly) {
    // The reference is made here, on the main thread, so resolving it in the worker is the sole
    // breach.
    const Ref<GameObject> ref(scene().CreateObject("kept"));
    EXPECT_DEATH(
        {
            std::thread worker([&] { (void)ref.TryGet(); });
            worker.join();
        },
        "checked on the main thread");
}
}  // namespace
}  // namespace ty::test
#endif
