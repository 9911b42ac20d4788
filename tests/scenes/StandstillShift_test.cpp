// The pedal against the gear flips it only when pressed at a standstill and held there.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/level/StandstillShift.h"

namespace tytest {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Frames of (pedal down, speed) in a row; the frame index the gear flips at, or -1.
int FlipFrame(StandstillShift& shift, const std::vector<std::pair<bool, float>>& frames) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (shift.Step(frames[i].first, frames[i].second, kFrame)) return static_cast<int>(i);
    return -1;
}

std::vector<std::pair<bool, float>> Hold(bool down, float kmh, int n) { return std::vector(n, std::pair{down, kmh}); }

std::vector<std::pair<bool, float>> Then(std::vector<std::pair<bool, float>> a, const std::vector<std::pair<bool, float>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StandstillShift, OnlyAPressBegunAtRestAndHeldThereFlipsTheGear) {
    struct Case {
        const char* story;
        std::vector<std::pair<bool, float>> frames;
        int flipsAt;
    };
    const Case cases[] = {
        {"pressed at rest, held 0.3 s", Hold(true, 0.0f, 30), 17},
        {"pressed at rest, released before 0.3 s", Then(Hold(true, 0.0f, 15), Hold(false, 0.0f, 30)), -1},
        {"pressed at 40 km/h, held through the stop and long after",
         Then(Then(Hold(true, 40.0f, 30), Hold(true, 5.0f, 30)), Hold(true, 0.0f, 600)), -1},
        {"pressed at 0.6 km/h, rolling to rest", Then(Hold(true, 0.6f, 1), Hold(true, 0.0f, 120)), -1},
        {"the press while moving lifted, then pressed again at rest",
         Then(Then(Hold(true, 20.0f, 30), Hold(false, 0.0f, 5)), Hold(true, 0.0f, 30)), 35 + 17},
        {"pressed at rest, then the truck is pushed and stops again",
         Then(Then(Hold(true, 0.0f, 10), Hold(true, 3.0f, 10)), Hold(true, 0.0f, 30)), 20 + 17},
        {"backwards counts as moving too", Then(Hold(true, -10.0f, 10), Hold(true, 0.0f, 60)), -1},
    };
    for (const Case& c : cases) {
        StandstillShift shift;
        EXPECT_EQ(FlipFrame(shift, c.frames), c.flipsAt) << c.story;
    }
}

TEST(StandstillShift, APedalHeldThroughAnInterruptionHasToBeLiftedFirst) {
    StandstillShift shift;
    EXPECT_EQ(FlipFrame(shift, Hold(true, 0.0f, 10)), -1);
    shift.Interrupt();  // the pause screen came up
    EXPECT_EQ(FlipFrame(shift, Hold(true, 0.0f, 60)), -1);
    EXPECT_EQ(FlipFrame(shift, Then(Hold(false, 0.0f, 1), Hold(true, 0.0f, 30))), 1 + 17);
    // Right after a flip the pedal still down does not flip the gear back.
    EXPECT_EQ(FlipFrame(shift, Hold(true, 0.0f, 60)), -1);
}

}  // namespace
}  // namespace tytest
