// Tweens: timing on scaled time, completion callbacks, replacement, shakes, death with the object.
#include <stdexcept>

#include "platform/tween/Tween.h"
#include "support/PhysicsScene.h"

namespace tytest {
namespace {

using Tweens = PhysicsScene;

// Each test starts a tween on a transform, advances frames with Step or game time with Simulate,
// then checks the transform and how often the completion callback ran. The callbacks capture
// counters local to the test by reference. End positions are compared exactly and positions along
// the way with a tolerance. The later tests cover tweens that interfere: a new move on the same
// transform, a callback that starts a move or throws, and an object destroyed in mid-tween.
TEST_F(Tweens, MoveTakesItsDurationEndsExactlyAndCallsBackOnce) {
    struct Case {
        float duration;
        int frames;  // frames of 1/60 s until the callback
    };
    // The callback is due on the first frame that reaches the duration: 0.02 s is 1.2 frames and
    // so takes 2, and a zero duration still needs one step, not a callback from inside Move.
    for (Case c : {Case{1.0f, 60}, Case{0.5f, 30}, Case{0.02f, 2}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.duration);
        ty::GameObject& go = scene().CreateObject("Mover");
        go.transform().SetPosition({0, 0, 0});
        int calls = 0;
        glm::vec3 target(10.37f, -2.5f, 0.013f);  // no snapping to whole units
        ty::Tween::Move(go.transform(), target, c.duration).OnComplete([&] { ++calls; });
        Step(c.frames - 1);
        EXPECT_EQ(calls, 0);
        // The short cases are left out because their durations are not whole frames: after one
        // frame the 0.02 s move is 0.0167 / 0.02 = 83% along, not the 1/2 this formula gives.
        if (c.frames >= 30) {
            EXPECT_NEAR(go.transform().position().x, 10.37f * (c.frames - 1) / c.frames, 0.01f);
        }
        Step();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(go.transform().position(), target);
        Step(10);
        EXPECT_EQ(calls, 1);
        ty::Destroy(go);
        Step();
    }
}

TEST_F(Tweens, PausedTimeScaleSlowsAMoveAThousandfold) {
    ty::GameObject& go = scene().CreateObject("Mover");
    int calls = 0;
    ty::Tween::Move(go.transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
    // The scale changes after the move has started, so a running tween has to pick it up: 0.002 s
    // of a 1 s move over 10 units is x = 0.02.
    ty::Time::SetTimeScale(0.001f);
    Simulate(2.0f);  // two seconds paused: 0.002 s of game time
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(go.transform().position().x, 0.02f, 0.002f);
    ty::Time::SetTimeScale(1.0f);
    Simulate(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(go.transform().position().x, 10.0f);
}

TEST_F(Tweens, ANewMoveKillsTheOldOneFirst) {
    ty::GameObject& go = scene().CreateObject("Truck");
    int first = 0, second = 0;
    auto old = ty::Tween::Move(go.transform(), {10, 0, 0}, 1.0f);
    old.OnComplete([&] { ++first; });
    Simulate(0.5f);
    // The old move has reached x = 5 here, so the new one runs from (5, 0, 0) to (0, 0, 10) and is
    // at (2.5, 0, 5) half a second later.
    ty::Tween::Move(go.transform(), {0, 0, 10}, 1.0f).OnComplete([&] { ++second; });
    // Checked before any frame runs: the Move call itself ends the old tween.
    EXPECT_FALSE(old.IsActive());
    Simulate(0.5f);
    // Starts from where the old move left it.
    EXPECT_NEAR(go.transform().position().x, 2.5f, 0.05f);
    EXPECT_NEAR(go.transform().position().z, 5.0f, 0.1f);
    Simulate(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(go.transform().position(), glm::vec3(0, 0, 10));
}

TEST_F(Tweens, CallbacksMayChainMovesAndAThrowingOneIsLogged) {
    ty::GameObject& a = scene().CreateObject("Fork");
    ty::GameObject& b = scene().CreateObject("Other");
    int legs = 0, other = 0;
    // The callback starts a new move on the very transform whose move is just completing.
    ty::Tween::Move(a.transform(), {1, 0, 0}, 0.1f).OnComplete([&] {
        ++legs;
        ty::Tween::Move(a.transform(), {1, 0, 1}, 0.1f).OnComplete([&] {
            ++legs;
            throw std::runtime_error("leg two");
        });
    });
    ty::Tween::Move(b.transform(), {0, 1, 0}, 0.2f).OnComplete([&] { ++other; });
    Simulate(0.5f);
    EXPECT_EQ(legs, 2);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(a.transform().position(), glm::vec3(1, 0, 1));
    // ASSERT stops the test here if nothing was logged, since back() on an empty list is
    // undefined.
    ASSERT_EQ(ty::Log::errorCount(), 1u);
    EXPECT_NE(ty::Log::Captured().back().text.find("leg two"), std::string::npos);
}

TEST_F(Tweens, DieSilentlyWithTheirObject) {
    ty::GameObject& go = scene().CreateObject("Doomed");
    int calls = 0;
    auto h = ty::Tween::Move(go.transform(), {5, 0, 0}, 0.5f);
    h.OnComplete([&] { ++calls; });
    ty::Tween::ShakePosition(go.transform(), 0.5f);
    // Five frames are about 0.08 s, so both 0.5 s tweens are still under way when the object goes.
    Step(5);
    ty::Destroy(go);
    Simulate(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(h.IsActive());
    // The shake's handle was not kept, so only the count shows that it died too.
    EXPECT_EQ(ty::Tween::ActiveCount(), 0);
}

TEST_F(Tweens, RotateTurnsTheShortWayAndEndsOnTarget) {
    ty::GameObject& go = scene().CreateObject("Turner");
    int calls = 0;
    ty::Tween::Rotate(go.transform(), glm::vec3(0, 350, 0), 1.0f).OnComplete([&] { ++calls; });
    Simulate(0.5f);
    glm::vec3 f = go.transform().forward();
    // The short way from 0 to 350 degrees is 10 degrees backwards, so half way the heading is -5;
    // the long way would give 175.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), -5.0f, 0.3f);
    Simulate(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(go.transform().eulerAngles().y, 350.0f, 0.01f);
}

TEST_F(Tweens, ShakeStaysWithinStrengthEndsWhereItStartedAndRepeatsWithTheSeed) {
    auto run = [&](uint64_t seed) {
        ty::Random::Seed(seed);
        ty::GameObject& cam = scene().CreateObject("Cam");
        cam.transform().SetLocalPosition({1, 2, 3});
        int calls = 0;
        std::vector<glm::vec3> path;
        ty::Tween::ShakePosition(cam.transform(), 0.5f, 0.5f, 30, 100, true)
            .OnComplete([&] { ++calls; });
        float maxOffset = 0.0f;
        // 40 frames are 0.67 s, so the path also records frames after the 0.5 s shake has ended.
        for (int i = 0; i < 40; ++i) {
            Step();
            glm::vec3 p = cam.transform().localPosition();
            path.push_back(p);
            maxOffset = std::max(maxOffset, glm::length(p - glm::vec3(1, 2, 3)));
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(cam.transform().localPosition(), glm::vec3(1, 2, 3));
        EXPECT_GT(maxOffset, 0.1f);
        EXPECT_LE(maxOffset, 0.5f + 1e-4f);
        ty::Destroy(cam);
        Step();
        return path;
    };
    auto a = run(11), b = run(11), c = run(12);
    // Exact equality: the offsets may depend only on the seed and the frame steps, not on anything
    // left over from the earlier run.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(Tweens, AShortShakeReplacedByAnotherReturnsToItsStart) {
    // Several shakes started together (one per finished truck move) must not walk the camera.
    ty::GameObject& cam = scene().CreateObject("GarageCam");
    cam.transform().SetLocalPosition({0, 5, -10});
    // 0.01 s is less than one frame, and all three calls come before any step. Each must still end
    // at the original position, not at an offset left by the shake before it.
    for (int i = 0; i < 3; ++i) ty::Tween::ShakePosition(cam.transform(), 0.01f, 0.5f, 30, 100, true);
    Step(3);
    EXPECT_EQ(cam.transform().localPosition(), glm::vec3(0, 5, -10));
}

}  // namespace
}  // namespace tytest
