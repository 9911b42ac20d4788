/*
 * Pins the order in which an engine frame calls component callbacks and module hooks. Tracer
 * components and a recording module append to one shared trace, and each step() runs a frame whose
 * entries are then compared as a list. Tests that look at a single frame clear the trace first,
 * because whatever was logged during setup stays in it. The determinism test instead builds its
 * own engine twice and compares two whole traces.
 */
#include <algorithm>

#include "CoreFixture.h"
#include "platform/core/Random.h"

namespace ty::test {
namespace {

using Strings = std::vector<std::string>;

// Records the module hooks into the same trace, so phase order can be read in one list.
class PhaseModule : public EngineModule {
public:
    const char* ModuleName() const override { return "PhaseModule"; }
    void PollInput() override { Trace().push_back("mod.PollInput"); }
    void FixedStep(float) override { Trace().push_back("mod.FixedStep"); }
    void Animate(float) override { Trace().push_back("mod.Animate"); }
    void UiEvents() override { Trace().push_back("mod.UiEvents"); }
    // The expected one-frame trace has no mod.Draw, so a step() that began to draw would fail the
    // first test.
    void Draw() override { Trace().push_back("mod.Draw"); }
};

class Timed : public Tracer {
public:
    using Tracer::Tracer;
    void Start() override {
        Tracer::Start();
        // A zero delay does not mean an immediate call: a.Ping is expected after both Updates of
        // the frame and before mod.Animate.
        Invoke("Ping", [this] { Note("Ping"); }, 0.0f);
    }
};

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, OneFrameRunsThePhasesInOrderAndComponentsByExecutionOrder) {
    engine->AddModule(std::make_unique<PhaseModule>());
    GameObject& go = scene().CreateObject("thing");
    go.AddComponent<Timed>("a");
    go.AddComponent<Tracer>("b", -1);  // created later but runs first
    // Awake and OnEnable run inside AddComponent, before any frame, so they follow creation order
    // and the -1 given to b has no effect yet.
    EXPECT_EQ(Trace(), (Strings{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    Trace().clear();
    step();
    EXPECT_EQ(Trace(), (Strings{"mod.PollInput", "b.Start", "a.Start", "b.FixedUpdate", "a.FixedUpdate",
                                "mod.FixedStep", "b.Update", "a.Update", "a.Ping", "mod.Animate",
                                "b.LateUpdate", "a.LateUpdate", "mod.UiEvents"}));
    Trace().clear();
    step();
    EXPECT_EQ(Only("Start"), Strings{});
    EXPECT_EQ(Only("Update"), (Strings{"b.Update", "a.Update"}));
}

TEST_F(LifecycleTest, CreationOrderBreaksExecutionOrderTies) {
    GameObject& one = scene().CreateObject("one");
    GameObject& two = scene().CreateObject("two");
    two.AddComponent<Tracer>("late", 5);
    // Ties go by when the component was added, not by its object's age: "first" sits on the
    // younger object and still runs before "second". "late" was added before both, but its 5 puts
    // it last.
    two.AddComponent<Tracer>("first");
    one.AddComponent<Tracer>("second");
    step();
    EXPECT_EQ(Only("Update"), (Strings{"first.Update", "second.Update", "late.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButStartsOnlyWhenEnabled) {
    GameObject& go = scene().CreateObject("thing");
    // The third argument adds the component disabled. Awake still runs once, but three frames
    // bring neither OnEnable nor Start.
    auto& t = go.AddComponent<Tracer>("t", 0, false);
    step(3);
    EXPECT_EQ(Trace(), Strings{"t.Awake"});

    t.SetEnabled(true);
    step();
    EXPECT_EQ(Trace(), (Strings{"t.Awake", "t.OnEnable", "t.Start", "t.FixedUpdate", "t.Update", "t.LateUpdate"}));

    // Toggling between frames gives one OnDisable and another OnEnable but no second Start.
    // Updates come to 1 from the earlier step plus 2 here, which makes 3.
    t.SetEnabled(false);
    t.SetEnabled(true);
    step(2);
    EXPECT_EQ(Count("t.Start"), 1);
    EXPECT_EQ(Count("t.OnDisable"), 1);
    EXPECT_EQ(Count("t.Update"), 3);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Tracer {
        using Tracer::Tracer;
        void Update() override {
            Tracer::Update();
            // The component list grows while Update callbacks are being run. The order of -10
            // would put the child ahead of its spawner, which shows only in the next frame, where
            // child.Update comes first. The flag limits this to one child.
            if (!spawned) gameObject().AddComponent<Tracer>("child", -10);
            spawned = true;
        }
        bool spawned = false;
    };
    GameObject& go = scene().CreateObject("thing");
    go.AddComponent<Spawner>("spawner");
    step();
    // Awake and OnEnable at once; no LateUpdate before its Start.
    EXPECT_EQ(Only("Awake"), (Strings{"spawner.Awake", "child.Awake"}));
    EXPECT_EQ(Count("child.LateUpdate"), 0);
    Trace().clear();
    step();
    EXPECT_EQ(Only("Start"), Strings{"child.Start"});
    EXPECT_EQ(Only("Update"), (Strings{"child.Update", "spawner.Update"}));
}

TEST_F(LifecycleTest, ActivationAwakensOnceAndTogglesEnableDownTheHierarchy) {
    GameObject& parent = scene().CreateObject("parent");
    // The parent is switched off before anything is added, so components below it get not even
    // Awake until the hierarchy becomes active.
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("child");
    child.AddComponent<Tracer>("c");
    GameObject& off = parent.CreateChild("off");
    // This sibling is off by its own flag, so activating the parent must leave it silent; the
    // exact traces below would show any "off" entry.
    off.SetActive(false);
    off.AddComponent<Tracer>("off");
    step();
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);
    EXPECT_EQ(Trace(), (Strings{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Trace(), (Strings{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));

    // Reparenting below an inactive object deactivates too.
    Trace().clear();
    GameObject& shelf = scene().CreateObject("shelf");
    shelf.SetActive(false);
    child.transform().SetParent(&shelf.transform());
    EXPECT_EQ(Trace(), Strings{"c.OnDisable"});
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Tracer {
        using Tracer::Tracer;
        // Faulty has order -1 and so throws before "next" gets its turn; next.Update and
        // next.LateUpdate then prove that the frame carried on.
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject& go = scene().CreateObject("thing");
    go.AddComponent<Faulty>("f", -1);
    go.AddComponent<Tracer>("next");
    step();
    EXPECT_EQ(Errors(), Strings{"error: Faulty.Update: boom"});
    EXPECT_EQ(Count("next.Update"), 1);
    EXPECT_EQ(Count("next.LateUpdate"), 1);
}

// Same seed, same inputs: the same trace, entry for entry.
TEST(DeterminismTest, TwoRunsWithTheSameSeedMatch) {
    struct Jitter : Tracer {
        using Tracer::Tracer;
        void Update() override {
            // The integer range leaves out its upper end, so this is a 1 in 10 chance. Five
            // components over 180 frames of 1/60 s give about 90 calls, far above the 20 required
            // below.
            if (Random::Range(0, 10) == 0) {
                float delay = Random::Range(0.0f, 0.5f);
                // The delay is part of the noted text, so the traces match only if the float draws
                // match as well as the timing.
                Invoke("Fire", [this, delay] { Note("Fire " + std::to_string(delay)); }, delay);
            }
        }
    };
    auto run = [] {
        Log::SetConsole(false);
        Trace().clear();
        Engine e(EngineConfig{.seed = 99});
        for (int i = 0; i < 5; ++i) SceneManager::GetActiveScene().CreateObject("j").AddComponent<Jitter>(std::string("j").append(std::to_string(i)));
        e.Simulate(3.0f);
        Log::SetConsole(true);
        // The lambda returns a copy, made before the engine is destroyed, so the next run's
        // clear() leaves the first result intact.
        return Trace();
    };
    Strings first = run();
    // Without this count, two traces in which nothing random happened would also compare equal.
    long fires = std::count_if(first.begin(), first.end(), [](auto& t) { return t.find(".Fire ") != std::string::npos; });
    EXPECT_GT(fires, 20);
    EXPECT_EQ(run(), first);
}

TEST_F(LifecycleTest, ClassNameIsDemangledWithoutNamespace) {
    GameObject& go = scene().CreateObject("thing");
    EXPECT_EQ(go.AddComponent<Tracer>("t").ClassName(), "Tracer");
}

}  // namespace
}  // namespace ty::test
