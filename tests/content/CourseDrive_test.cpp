// Every shipped level, driven by the autopilot on its route with the content's own trucks:
// it must reach the finish pad without touching a fail zone.
#include <gtest/gtest.h>

#include "CourseDrive.h"
#include "scenes/content/TruckCatalog.h"

namespace tytest {
namespace {

std::string Assets() {
    const char* a = std::getenv("TY_ASSETS");
    return a ? a : TY_SOURCE_ASSETS;
}

struct Shipped {
    std::vector<content::LevelEntry> levels;
    std::vector<content::TruckEntry> trucks;
    Shipped() {
        std::string error;
        if (!content::LoadAllLevels(Assets() + "/levels", levels, error)) ADD_FAILURE() << error;
        if (!content::LoadTruckCatalog(Assets() + "/trucks.json", trucks, error)) ADD_FAILURE() << error;
    }
};

const Shipped& Content() {
    static Shipped s;
    return s;
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheAutopilotParksTheFirstTruckWithoutTouchingAFailZone) {
    ty::Log::SetConsole(false);
    const auto& c = Content();
    const int i = GetParam();
    ASSERT_LT(static_cast<size_t>(i), c.levels.size());
    const CourseResult r = DriveCourse(c.levels[i], i, c.trucks[0]);
    EXPECT_EQ(r.failTouches, 0) << c.levels[i].file << ": first touched " << r.firstFail
                                << " after " << r.seconds << " s";
    EXPECT_TRUE(r.won) << c.levels[i].file << ": ended at " << r.end.x << ", " << r.end.z
                       << " after " << r.seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, ::testing::Range(0, 24));

}  // namespace
}  // namespace tytest

namespace tytest {
namespace {

struct TruckOnLevel {
    int truck;
    bool lastLevel;
};

class EveryTruck : public ::testing::TestWithParam<TruckOnLevel> {};

TEST_P(EveryTruck, ParksOnTheFirstAndTheLastLevelWithoutTouchingAFailZone) {
    ty::Log::SetConsole(false);
    const auto& c = Content();
    const auto p = GetParam();
    ASSERT_LT(static_cast<size_t>(p.truck), c.trucks.size());
    const int li = p.lastLevel ? static_cast<int>(c.levels.size()) - 1 : 0;
    const CourseResult r = DriveCourse(c.levels[li], li, c.trucks[p.truck]);
    EXPECT_EQ(r.failTouches, 0) << c.trucks[p.truck].truckName << " on " << c.levels[li].file
                                << ": touched " << r.firstFail;
    EXPECT_TRUE(r.won) << c.trucks[p.truck].truckName << " on " << c.levels[li].file
                       << ": ended at " << r.end.x << ", " << r.end.z;
}

std::vector<TruckOnLevel> AllTrucks() {
    std::vector<TruckOnLevel> v;
    for (int t = 0; t < 8; ++t) v.push_back({t, false}), v.push_back({t, true});
    return v;
}
INSTANTIATE_TEST_SUITE_P(Shipped, EveryTruck, ::testing::ValuesIn(AllTrucks()));

}  // namespace
}  // namespace tytest
