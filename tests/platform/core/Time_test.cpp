/*
 * Checks the game clock, the real clock and the fixed steps against each other. Counter components
 * record how often each callback ran and what the clocks showed inside it, while the tests change
 * the time scale or the length of a frame. Frames last 1/60 s unless a test says otherwise, the
 * same length as a fixed step. Many tests run one plain step() first, so that the component has
 * started before counts are compared.
 */
#include <cmath>

#include "CoreFixture.h"

namespace ty::test {
namespace {

using TimeTest = CoreTest;

struct Counter : Component {
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    float fixedDt = 0, fixedClock = 0, frameClock = 0;
    bool sawFixedFlag = false;
    void Update() override { ++updates; frameClock = Time::time(); }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override {
        ++fixedUpdates;
        // Inside a fixed step deltaTime() gives the fixed step's length, and time() gives the
        // fixed clock.
        fixedDt = Time::deltaTime();
        fixedClock = Time::time();
        sawFixedFlag = Time::inFixedTimeStep();
    }
};

TEST_F(TimeTest, SlowMotionStretchesDelaysRoutinesAndFixedStepsButNotFrames) {
    struct Waiter : Counter {
        int invoked = 0, resumed = 0, realtime = 0;
        Routine Wait() { co_await WaitSeconds(1.0f); ++resumed; }
        Routine WaitReal() { co_await WaitRealtime(1.0f); ++realtime; }
    };
    auto& w = scene().CreateObject("w").AddComponent<Waiter>();
    step();
    int fixedBefore = w.fixedUpdates;
    Time::SetTimeScale(0.001f);
    w.Invoke("Count", [&w] { ++w.invoked; }, 1.0f);
    w.StartRoutine(w.Wait());
    w.StartRoutine(w.WaitReal());

    simulate(10.0f);  // 600 frames, 0.01 s of game time
    // One frame before the slowdown plus 600 during it.
    EXPECT_EQ(w.updates, 601);
    EXPECT_EQ(w.lateUpdates, 601);
    EXPECT_EQ(w.invoked, 0);
    EXPECT_EQ(w.resumed, 0);
    EXPECT_EQ(w.realtime, 1);  // real time is not scaled
    EXPECT_EQ(w.fixedUpdates, fixedBefore);  // not even one 1/60 s step yet
    // 1/60 s scaled by 0.001 is 1/60000 s.
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60000.0f, 1e-9f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-7f);

    // The pending waits used up only 0.01 s of their 1 s, so one second at normal speed completes
    // them.
    Time::SetTimeScale(1.0f);
    simulate(1.0f);
    EXPECT_EQ(w.invoked, 1);
    EXPECT_EQ(w.resumed, 1);
    // One second holds 60 steps; 59 allows for rounding in the added-up times.
    EXPECT_GE(w.fixedUpdates, fixedBefore + 59);
}

TEST_F(TimeTest, ThousandfoldSlowdownTakesAThousandFramesPerFixedStep) {
    auto& c = scene().CreateObject("c").AddComponent<Counter>();
    step();
    Time::SetTimeScale(0.001f);
    int before = c.fixedUpdates;
    // 999 frames of 1/60000 s add up to 0.01665 s, just short of the 0.01667 s that a step needs.
    // The two extra frames below leave room for rounding.
    step(999);
    EXPECT_EQ(c.fixedUpdates, before);
    step(2);
    EXPECT_EQ(c.fixedUpdates, before + 1);
}

TEST_F(TimeTest, TimeScaleIsNeverZero) {
    // Zero, negative and NaN inputs all become the floor of 0.001; other values pass unchanged.
    const float cases[][2] = {{0.0f, 0.001f}, {-2.0f, 0.001f}, {NAN, 0.001f}, {0.5f, 0.5f}, {2.0f, 2.0f}};
    for (auto& [in, expected] : cases) {
        Time::SetTimeScale(in);
        EXPECT_EQ(Time::timeScale(), expected) << "input " << in;
    }
}

TEST_F(TimeTest, FixedStepsSeeTheFixedClockAndAreCappedPerFrame) {
    auto& c = scene().CreateObject("c").AddComponent<Counter>();
    step();
    c.fixedUpdates = 0;
    step(1, 0.05f);  // three steps of 1/60 s
    EXPECT_EQ(c.fixedUpdates, 3);
    EXPECT_FLOAT_EQ(c.fixedDt, Time::fixedDeltaTime());
    EXPECT_TRUE(c.sawFixedFlag);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_FLOAT_EQ(c.fixedClock, Time::fixedTime());
    EXPECT_LE(c.fixedClock, c.frameClock);
    // The fixed clock trails the frame clock by less than about one step, namely the time not yet
    // used up.
    EXPECT_NEAR(Time::time() - Time::fixedTime(), 0.0f, Time::fixedDeltaTime());

    c.fixedUpdates = 0;
    // 2 s would be 120 steps. Without dropping the other 110, the next frames would each run ten
    // more.
    step(1, 2.0f);  // a long stall: at most ten steps, and the backlog is dropped
    EXPECT_EQ(c.fixedUpdates, 10);
    c.fixedUpdates = 0;
    step();
    EXPECT_LE(c.fixedUpdates, 2);
}

TEST_F(TimeTest, SmoothDeltaTimeFollowsDeltaTimeWithoutJumping) {
    step(30);
    EXPECT_NEAR(Time::smoothDeltaTime(), 1.0f / 60.0f, 1e-6f);
    step(1, 0.5f);  // one spike
    EXPECT_GT(Time::smoothDeltaTime(), 1.0f / 60.0f);
    // The spike of 0.5 s may raise the smoothed value, but by less than half its size; sixty
    // normal frames then bring it back.
    EXPECT_LT(Time::smoothDeltaTime(), 0.25f);
    step(60);
    EXPECT_NEAR(Time::smoothDeltaTime(), 1.0f / 60.0f, 1e-3f);
}

TEST_F(TimeTest, ClocksAdvanceByTheFrameStep) {
    step(120);
    EXPECT_EQ(Time::frameCount(), 120);
    EXPECT_NEAR(Time::time(), 2.0f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);
}

}  // namespace
}  // namespace ty::test

namespace ty::test {
namespace {

// A restarted clock reads 0 again and the fixed steps line up with it afresh, while what was
// already waiting (a delayed call, a routine's wait) keeps the time it had left.
TEST_F(TimeTest, ARestartedGameClockStartsAtZeroAndPendingWaitsKeepTheirRemainingTime) {
    struct Waiter : Counter {
        int invoked = 0, resumed = 0;
        Routine Wait() { co_await WaitSeconds(1.0f); ++resumed; }
    };
    auto& w = scene().CreateObject("w").AddComponent<Waiter>();
    step();
    // Moves the clock well away from zero. A wait stored as an absolute due time of about 6 s
    // would then not end in time after the restart.
    simulate(5.0f);
    step(1, 0.015f);  // leaves most of a step not yet taken
    w.Invoke("Count", [&w] { ++w.invoked; }, 1.0f);
    w.StartRoutine(w.Wait());
    simulate(0.5f);
    Time::RestartGameClock();
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::fixedTime(), 0.0f);
    const int steps = w.fixedUpdates;
    // If the 0.015 s had been kept, this 0.01 s would make 0.025 s and trigger a step.
    step(1, 0.01f);
    EXPECT_EQ(w.fixedUpdates, steps) << "time left over from before the restart made a step";
    step(1, 1.0f / 60.0f - 0.01f);
    EXPECT_EQ(w.fixedUpdates, steps + 1);
    EXPECT_NEAR(w.fixedClock, 1.0f / 60.0f, 1e-6f) << "the first step after a restart ends at one step";
    // The waits have now run for 0.5 + 0.017 + 0.4 = 0.917 s, still less than 1 s. The 0.2 s below
    // takes them to 1.117 s.
    simulate(0.4f);
    EXPECT_EQ(w.invoked, 0);
    EXPECT_EQ(w.resumed, 0);
    simulate(0.2f);
    EXPECT_EQ(w.invoked, 1);
    EXPECT_EQ(w.resumed, 1);
}

}  // namespace
}  // namespace ty::test
