// Every shipped level with every truck of the catalogue, driven by the autopilot on its route:
// it must reach the finish pad without touching a fail zone. One test per level and truck, so
// ctest runs the table in parallel.
#include <gtest/gtest.h>

#include <filesystem>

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

struct LevelTruck {
    int level;
    int truck;
};

// The table is made when the tests are registered, before any content is loaded: the level
// files are counted, the catalogue has its eight trucks (checked by LevelFile_test).
std::vector<LevelTruck> Table() {
    int levels = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Assets() + "/levels", ec))
        levels += e.path().extension() == ".json";
    std::vector<LevelTruck> v;
    for (int l = 0; l < levels; ++l)
        for (int t = 0; t < 8; ++t) v.push_back({l, t});
    return v;
}

class EveryLevelEveryTruck : public ::testing::TestWithParam<LevelTruck> {};

TEST_P(EveryLevelEveryTruck, TheAutopilotParksWithoutTouchingAFailZone) {
    ty::Log::SetConsole(false);
    const auto& c = Content();
    const auto [li, ti] = GetParam();
    ASSERT_LT(static_cast<size_t>(li), c.levels.size());
    ASSERT_LT(static_cast<size_t>(ti), c.trucks.size());
    const CourseResult r = DriveCourse(c.levels[li], li, c.trucks[ti]);
    const std::string what = c.trucks[ti].truckName + " on " + c.levels[li].file;
    EXPECT_EQ(r.failTouches, 0) << what << ": first touched " << r.firstFail << " after " << r.seconds << " s";
    EXPECT_TRUE(r.won) << what << ": ended at " << r.end.x << ", " << r.end.z << " after " << r.seconds << " s";
}

// The novice is seeded: the same seed drives the same way, another seed another way; and it is
// unsteady: its path strays from the autopilot's.
TEST(NoviceDriver, SeededAndUnsteady) {
    ty::Log::SetConsole(false);
    const auto& c = Content();
    ASSERT_GT(c.levels.size(), 1u);
    const content::LevelEntry& bend = c.levels[1];
    const CourseResult sure = DriveCourse(bend, 1, c.trucks[0]);
    const CourseResult a = DriveCourse(bend, 1, c.trucks[0], 150.0f, 7);
    const CourseResult again = DriveCourse(bend, 1, c.trucks[0], 150.0f, 7);
    const CourseResult other = DriveCourse(bend, 1, c.trucks[0], 150.0f, 8);
    EXPECT_EQ(a.end, again.end);
    EXPECT_EQ(a.seconds, again.seconds);
    EXPECT_NE(a.end, other.end);
    EXPECT_NE(a.end, sure.end);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevelEveryTruck, ::testing::ValuesIn(Table()),
                         [](const auto& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "level_%02d_truck_%d", info.param.level + 1,
                                           info.param.truck);
                             return std::string(name);
                         });

}  // namespace
}  // namespace tytest
