// The difficulty figures of a level file, and the curve the shipped levels follow: four settings
// of twelve levels in order, the score never falling by more than the tolerance.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "content/LevelFigures.h"
#include "content/LevelFile.h"

namespace tytest {
namespace {

std::string Assets() {
    const char* a = std::getenv("TY_ASSETS");
    return a ? a : TY_SOURCE_ASSETS;
}

// Forward 20 m, then 10 m in reverse; a pad 4 m wide. Near the route: a fail wall 2 m to its
// side and a turned container 1.5 m off it; far away: a wall 30 m off. A deck the route runs
// over is ground, not an obstacle. One sliding block and one barrier move.
constexpr const char* kLevel = R"({
  "name": "Figures",
  "ground": {"size": [40, 60], "center": [0, 20]},
  "start": {"position": [0, 0.05, 0]},
  "objects": [
    {"kind": "box", "fail": true, "position": [2.3, 0, 10], "size": [0.6, 1, 4]},
    {"kind": "container", "position": [-4.53, 0, 14], "rotation": [0, 90, 0]},
    {"kind": "box", "fail": true, "position": [30, 0, 10], "size": [0.6, 1, 4]},
    {"kind": "box", "position": [0, 0, 5], "size": [4, 0.3, 3]},
    {"kind": "box", "name": "B", "fail": true, "body": "kinematic", "position": [-6, 0, 8],
     "size": [1.6, 1.4, 1.6], "components": {"LeftRightMove": {"delta": 5, "Xspeed": 0.4}}},
    {"kind": "empty", "position": [0, 0, 40], "children": [{"kind": "barrier", "position": [20, 0, 0]}]}
  ],
  "finish": {"position": [0, 0, 10], "size": [4.0, 0, 12.4]},
  "route": [{"position": [0, 20]}, {"position": [0, 10], "reverse": true}]
})";

TEST(LevelFigures, AreWorkedOutFromTheFile) {
    content::LevelEntry level;
    std::string error;
    ASSERT_TRUE(content::LoadLevelText("figures.json", kLevel, level, error)) << error;
    const content::LevelFigures f = content::FiguresOf(level, 2.5f);
    EXPECT_FLOAT_EQ(f.bayMargin, 1.5f);
    EXPECT_FLOAT_EQ(f.routeMetres, 30.0f);
    EXPECT_FLOAT_EQ(f.reverseMetres, 10.0f);
    EXPECT_FLOAT_EQ(f.turnDegrees, 0.0f) << "changing gear is no turn";
    EXPECT_EQ(f.obstacles, 2) << "the wall and the container beside the route; not the far wall, not the deck";
    // The container turned across: its long side ends 1.5 m left of the route, less half the truck.
    EXPECT_NEAR(f.tightest, 0.25f, 1e-3f);
    EXPECT_EQ(f.movers, 2) << "the sliding block and the barrier's arm";
    EXPECT_GT(f.score, 0.0f);

    // A wider truck leaves less margin and less room, so the same level scores higher.
    const content::LevelFigures wide = content::FiguresOf(level, 3.0f);
    EXPECT_FLOAT_EQ(wide.bayMargin, 1.0f);
    EXPECT_GT(wide.score, f.score);
}

TEST(ShippedCurve, FourSettingsOfTwelveAndTheScoreNeverFallsMuch) {
    std::vector<content::LevelEntry> levels;
    std::string error;
    ASSERT_TRUE(content::LoadAllLevels(Assets() + "/levels", levels, error)) << error;
    ASSERT_EQ(levels.size(), 48u);
    const content::LevelSetting order[] = {content::LevelSetting::Yard, content::LevelSetting::Port,
                                           content::LevelSetting::City, content::LevelSetting::Night};
    const float widest = content::WidestTruck();
    float previous = 0.0f;
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].setting, order[i / 12]) << levels[i].file;
        const content::LevelFigures f = content::FiguresOf(levels[i], widest);
        EXPECT_GT(f.bayMargin, 0.5f) << levels[i].file << ": the widest truck needs room in the bay";
        EXPECT_GT(f.tightest, 0.3f) << levels[i].file << ": the route passes too close to an obstacle";
        if (i > 0) {
            EXPECT_GE(f.score, previous - content::kScoreTolerance)
                << levels[i].file << " is much easier than the level before it";
        }
        previous = f.score;
    }
}

// The kinds of course docs/levels.md describes, each recognised by what its file holds.
using Doc = nlohmann::json;
int Count(const Doc& objects, const std::function<bool(const Doc&)>& is) {
    int n = 0;
    for (const Doc& o : objects) n += is(o) + (o.contains("children") ? Count(o["children"], is) : 0);
    return n;
}
bool Any(const Doc& objects, const std::function<bool(const Doc&)>& is) { return Count(objects, is) > 0; }
float ReverseMetres(const content::LevelEntry& l) {
    return content::FiguresOf(l, 2.55f).reverseMetres;
}

struct CourseKind {
    const char* name;
    std::function<bool(const content::LevelEntry&, const Doc&)> is;
};

TEST(ShippedCurve, EveryKindOfCourseIsInSeveralLevels) {
    std::vector<content::LevelEntry> levels;
    std::string error;
    ASSERT_TRUE(content::LoadAllLevels(Assets() + "/levels", levels, error)) << error;
    auto kind = [](const Doc& o, const char* k) { return o["kind"] == k; };
    const CourseKind kinds[] = {
        {"a loading dock to reverse into",
         [&](auto& l, auto& d) { return ReverseMetres(l) > 0 && Any(d["objects"], [&](auto& o) { return kind(o, "dock"); }); }},
        {"a parallel slot between parked vehicles",
         [&](auto& l, auto& d) {
             return ReverseMetres(l) > 0 && Any(d["objects"], [&](auto& o) {
                        return (kind(o, "car") || kind(o, "parked_truck")) && o.value("fail", false) && !o.contains("body");
                    });
         }},
        {"a raised deck with water beside it",
         [&](auto&, auto& d) {
             return Any(d["objects"], [&](auto& o) { return kind(o, "water"); }) &&
                    Any(d["objects"], [&](auto& o) { return kind(o, "box") && o.contains("rotation") && o["rotation"][0] != 0; });
         }},
        {"a vehicle crossing the lane",
         [&](auto&, auto& d) {
             return Any(d["objects"], [&](auto& o) {
                 return (kind(o, "car") || kind(o, "parked_truck")) && o.value("body", "") == "kinematic" &&
                        o.value("fail", false) && o["components"].contains("LeftRightMove");
             });
         }},
        {"an S-bend between containers",
         [&](auto&, auto& d) {
             return Count(d["objects"], [&](auto& o) { return kind(o, "container") && o.value("fail", false); }) > 12;
         }},
        {"a long reverse along the water",
         [&](auto& l, auto& d) {
             return ReverseMetres(l) >= 30 && Any(d["objects"], [&](auto& o) { return kind(o, "water"); });
         }},
    };
    for (const CourseKind& k : kinds) {
        int n = 0;
        for (const auto& l : levels) n += k.is(l, Doc::parse(l.courseJson));
        EXPECT_GE(n, 3) << k.name;
    }
}

}  // namespace
}  // namespace tytest
