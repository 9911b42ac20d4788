/*
 * Checks delayed calls and coroutine routines on components by driving a scene frame by frame. The
 * tests build objects through the fixture, queue calls or start routines, then advance with step
 * or simulate and compare counters, trace entries and logged errors. Delayed calls are identified
 * by a name string, which IsInvoking, CancelInvoke and the error text all use. Routines are
 * followed through a handle that turns false once the routine has ended, and through a guard
 * object whose destructor shows when a coroutine frame was freed.
 */
#include "CoreFixture.h"

namespace ty::test {
namespace {

using Strings = std::vector<std::string>;
using TimersTest = CoreTest;

// Each method notes its own letter, and the trace shows it prefixed with the name given at
// construction, so a Host named "h" leaves "h.A".
struct Host : Tracer {
    using Tracer::Tracer;
    void A() { Note("A"); }
    void B() { Note("B"); }
    void C() { Note("C"); }
    void QueueA(float s) { TY_INVOKE(A, s); }
};

TEST_F(TimersTest, DelayedCallsRunInTimeOrderTiesInQueueOrder) {
    auto& h = scene().CreateObject("h").AddComponent<Host>("h");
    step();
    Trace().clear();
    // C is queued first but due last, while A and B share 0.1 s. The expected order A, B, C
    // therefore needs sorting by due time and, for the tie, by queue order.
    h.Invoke("C", [&] { h.C(); }, 0.2f);
    h.QueueA(0.1f);
    h.Invoke("B", [&] { h.B(); }, 0.1f);
    EXPECT_TRUE(h.IsInvoking("A"));
    simulate(0.5f);
    EXPECT_EQ(Only("A").size() + Only("B").size() + Only("C").size(), 3u);
    Strings calls;
    // The three names are gathered into one list because separate counts would not show their
    // order relative to each other.
    for (auto& t : Trace())
        if (t == "h.A" || t == "h.B" || t == "h.C") calls.push_back(t);
    EXPECT_EQ(calls, (Strings{"h.A", "h.B", "h.C"}));
    EXPECT_FALSE(h.IsInvoking("A"));
}

TEST_F(TimersTest, CancelInvokeByNameAndAll) {
    auto& h = scene().CreateObject("h").AddComponent<Host>("h");
    h.Invoke("A", [&] { h.A(); }, 0.1f);
    h.Invoke("B", [&] { h.B(); }, 0.1f);
    h.Invoke("C", [&] { h.C(); }, 0.1f);
    h.CancelInvoke("A");
    EXPECT_FALSE(h.IsInvoking("A"));
    EXPECT_TRUE(h.IsInvoking("B"));
    // 0.05 s is short of the 0.1 s delay, so B and C are still pending when the call without a
    // name cancels them.
    simulate(0.05f);
    h.CancelInvoke();
    simulate(0.5f);
    EXPECT_EQ(Count("h.A") + Count("h.B") + Count("h.C"), 0);
}

// A zero-delay call that queues itself again runs once a frame instead of spinning.
TEST_F(TimersTest, CallQueuedDuringTheFlushWaitsForTheNextFrame) {
    struct Repeater : Component {
        int runs = 0;
        void Again() {
            ++runs;
            Invoke("Again", [this] { Again(); }, 0.0f);
        }
    };
    auto& r = scene().CreateObject("r").AddComponent<Repeater>();
    // The first call is queued outside a frame and runs in the first step. Each run queues the
    // next, so 5 frames give exactly 5 runs.
    r.Invoke("Again", [&r] { r.Again(); }, 0.0f);
    step(5);
    EXPECT_EQ(r.runs, 5);
    EXPECT_TRUE(Errors().empty());
}

struct CappedTest : CoreTest {
    EngineConfig config() const override {
        EngineConfig c;
        c.maxTimerCallsPerFrame = 3;
        return c;
    }
};

TEST_F(CappedTest, PerFrameCapLogsAndDefersTheRest) {
    struct Many : Component {
        int runs = 0;
    };
    auto& m = scene().CreateObject("m").AddComponent<Many>();
    // Five calls fall due in the same frame with a cap of 3: the first step runs 3 and logs one
    // error, the second runs the remaining 2, which makes 5.
    for (int i = 0; i < 5; ++i) m.Invoke("Tick", [&m] { ++m.runs; }, 0.0f);
    step();
    EXPECT_EQ(m.runs, 3);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("more than 3"), std::string::npos) << Errors()[0];
    step();
    EXPECT_EQ(m.runs, 5);
}

TEST_F(TimersTest, ThrowingDelayedCallIsLoggedWithItsName) {
    auto& h = scene().CreateObject("h").AddComponent<Host>("h");
    h.Invoke("Explode", [] { throw std::runtime_error("bad"); }, 0.0f);
    // Queued after the throwing call and due in the same frame, so its run proves that an
    // exception does not stop the rest of the queue.
    h.QueueA(0.0f);
    step();
    EXPECT_EQ(Errors(), Strings{"error: Host.Explode: bad"});
    EXPECT_EQ(Count("h.A"), 1);
}

// --- routines ---

struct Guard {
    int* freed;
    ~Guard() { ++*freed; }
};

struct Runner : Component {
    int ticks = 0, freed = 0, afterChild = 0, childSteps = 0;
    int* freedCount = &freed;  // a test may count outside the component, which dies first
    bool flag = false;
    Routine Loop() {
        Guard g{freedCount};
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine Child() {
        ++childSteps;
        co_await WaitSeconds(0.1f);
        ++childSteps;
    }
    Routine Parent() {
        Guard g{freedCount};
        co_await Child();
        ++afterChild;
        co_await WaitUntil([this] { return flag; });
        ++afterChild;
    }
    // Suspends before throwing, so the exception comes out of a later frame's resume and not out
    // of StartRoutine.
    Routine Fails() {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
};

TEST_F(TimersTest, RoutineRunsToItsFirstSuspensionAtOnceThenOncePerFrame) {
    auto& r = scene().CreateObject("r").AddComponent<Runner>();
    RoutineHandle h = r.StartRoutine(r.Loop(), "Loop");
    EXPECT_EQ(r.ticks, 1);
    EXPECT_TRUE(h);
    // One tick at the start plus one for each of 3 frames gives 4.
    step(3);
    EXPECT_EQ(r.ticks, 4);
    r.StopRoutine(h);
    EXPECT_FALSE(h);
    EXPECT_EQ(r.freed, 1);
    step();
    EXPECT_EQ(r.ticks, 4);
}

TEST_F(TimersTest, ChildRoutineAndWaitUntil) {
    auto& r = scene().CreateObject("r").AddComponent<Runner>();
    RoutineHandle h = r.StartRoutine(r.Parent(), "Parent");
    EXPECT_EQ(r.childSteps, 1);
    // 0.2 s covers the child's 0.1 s wait. The parent then resumes, counts once and blocks on the
    // flag, which is why three more frames leave afterChild at 1.
    simulate(0.2f);
    EXPECT_EQ(r.childSteps, 2);
    EXPECT_EQ(r.afterChild, 1);
    step(3);
    EXPECT_EQ(r.afterChild, 1);
    r.flag = true;
    step();
    EXPECT_EQ(r.afterChild, 2);
    EXPECT_FALSE(h);
    EXPECT_EQ(r.freed, 1);
}

TEST_F(TimersTest, RoutinesStopWhenTheObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
    GameObject& go = scene().CreateObject("r");
    auto& r = go.AddComponent<Runner>();
    RoutineHandle loop = r.StartRoutine(r.Loop());
    r.SetEnabled(false);
    step(2);
    EXPECT_EQ(r.ticks, 3);  // disabling does not stop it

    go.SetActive(false);
    EXPECT_FALSE(loop);
    EXPECT_EQ(r.freed, 1);
    go.SetActive(true);
    step(2);
    EXPECT_EQ(r.ticks, 3);  // not resumed by reactivation

    // The copy starts at 1 from the loop freed above. The pointer must be switched before Parent
    // starts, because its guard copies the pointer when the body begins; freeing that one guard
    // gives 2.
    int freed = r.freed;
    r.freedCount = &freed;
    RoutineHandle again = r.StartRoutine(r.Parent());
    Destroy(go);
    EXPECT_FALSE(again);
    EXPECT_EQ(freed, 2);  // the parent's frame (and the child's below it) freed at once
    step(20);
    EXPECT_EQ(freed, 2);
}

TEST_F(TimersTest, RoutineOnInactiveObjectDoesNotStart) {
    GameObject& go = scene().CreateObject("r");
    auto& r = go.AddComponent<Runner>();
    go.SetActive(false);
    RoutineHandle h = r.StartRoutine(r.Loop(), "Loop");
    EXPECT_FALSE(h);
    EXPECT_EQ(r.ticks, 0);
    // Calling back() on an empty log would be undefined, hence the fatal assertion first.
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_EQ(Log::Captured().back().level, LogLevel::Warning);
}

TEST_F(TimersTest, ThrowingRoutineIsLoggedWithItsNameAndEnds) {
    auto& r = scene().CreateObject("r").AddComponent<Runner>();
    RoutineHandle h = r.StartRoutine(r.Fails(), "Fails");
    step(2);
    EXPECT_EQ(Errors(), Strings{"error: Runner.Fails: routine broke"});
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace ty::test
