// Level files and the truck catalogue: what the loaders accept and how they refuse.
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "scenes/content/LevelFile.h"
#include "scenes/content/TruckCatalog.h"

namespace tytest {
namespace {

using json = nlohmann::json;

// The environment variable TY_ASSETS takes precedence, so a run can point at another asset tree;
// without it the path compiled in as TY_SOURCE_ASSETS is used.
std::string Assets() {
    const char* a = std::getenv("TY_ASSETS");
    return a ? a : TY_SOURCE_ASSETS;
}

// The smallest level these tests treat as valid. The faults below address its objects by index, so
// the order matters: 0 is a plain box, 1 carries LeftRightMove, 2 is the "Trees" object and 3
// refers to it by name. An appended object gets index 4. Inserting one earlier would shift the
// paths that the messages are compared with. It has no "setting", which the default check relies
// on.
json MinimalLevel() {
    return json::parse(R"({
      "name": "Test", "ground": {"size": [30, 40]},
      "start": {"position": [0, 0, 0]},
      "objects": [
        {"kind": "box", "fail": true, "position": [3, 0, 10], "size": [1, 1, 4]},
        {"kind": "box", "name": "Mover", "body": "kinematic", "fail": true,
         "components": {"LeftRightMove": {"delta": 2, "Xspeed": 0.5}}},
        {"kind": "empty", "name": "Trees", "active": false},
        {"kind": "empty", "components": {"EnvironmentActivator1": {"environment": "Trees"}}}
      ],
      "finish": {"position": [0, 0, 20], "size": [4, 0, 10]},
      "route": [{"position": [0, 20]}, {"position": [0, 10], "reverse": true, "speed": 2}]
    })");
}

// Gives a test real files on disk, because the loaders take a path and their messages start with
// it. Write remembers the name in path_ and TearDown removes that file whether the test passed or
// failed.
class LevelFileTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and the static counter keeps
    // calls within one process apart. The first call in process 1234 writes
    // ty_level_test_1234_1.json.
    std::string Write(const std::string& text) {
        static int serial = 0;
        path_ = (std::filesystem::temp_directory_path() /
                 ("ty_level_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".json"))
                    .string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // loader therefore finds the complete text when it opens the path.
        std::ofstream(path_) << text;
        return path_;
    }
    void TearDown() override {
        // An empty path_ means that Write was never called. Removing a symbolic link deletes the
        // link and not its target, which matters for the test that links to /dev/zero.
        if (!path_.empty()) std::filesystem::remove(path_);
    }
    std::string path_;
};

TEST_F(LevelFileTest, AValidFileGivesItsStartAndRouteWithGearsAndSpeeds) {
    content::LevelEntry e;
    std::string error;
    ASSERT_TRUE(content::LoadLevelFile(Write(MinimalLevel().dump()), e, error)) << error;
    EXPECT_EQ(e.name, "Test");
    ASSERT_EQ(e.route.size(), 2u);
    // A waypoint in the file has two numbers, x and z: [0, 20] becomes (0, 0, 20), with the height
    // set to zero.
    EXPECT_EQ(e.route[0].position, glm::vec3(0, 0, 20));
    // The first waypoint has no "reverse" key, so this checks the default; the second one sets it.
    EXPECT_FALSE(e.route[0].reverse);
    EXPECT_TRUE(e.route[1].reverse);
    EXPECT_FLOAT_EQ(e.route[1].speed, 2.0f);
    EXPECT_FALSE(e.courseJson.empty());
    EXPECT_EQ(e.setting, content::LevelSetting::Yard);  // no setting: the training yard
}

// Checks both directions for each setting: the name in the file gives the enum value, and
// SettingName turns that value back into the same name.
TEST_F(LevelFileTest, TheSettingIsReadByName) {
    // Only the first element spells out std::pair. Its type is deduced as a const char* and a
    // LevelSetting, and the braced elements after it convert to that type.
    for (auto [name, setting] : {std::pair{"yard", content::LevelSetting::Yard},
                                 {"port", content::LevelSetting::Port},
                                 {"city", content::LevelSetting::City},
                                 {"night", content::LevelSetting::Night}}) {
        json d = MinimalLevel();
        d["setting"] = name;
        content::LevelEntry e;
        std::string error;
        ASSERT_TRUE(content::LoadLevelFile(Write(d.dump()), e, error)) << error;
        EXPECT_EQ(e.setting, setting) << name;
        EXPECT_EQ(content::SettingName(setting), name);
    }
}

// One way to spoil the minimal level. The edit makes a single fault in an otherwise valid
// document, so the refusal can be traced to that fault alone. The text in `what` also becomes the
// name of the test.
struct Broken {
    const char* what;
    std::function<void(json&)> edit;
    const char* path;     // the JSON path the message must name
    const char* message;  // and what it must say
};

// WithParamInterface adds only GetParam. The gtest base class already comes from LevelFileTest,
// and TestWithParam would bring in a second one.
class BrokenLevel : public LevelFileTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenLevel, IsRefusedNamingTheFileThePathAndTheFault) {
    json doc = MinimalLevel();
    // The document is built afresh for each case, so an edit can't leak into the next one.
    GetParam().edit(doc);
    content::LevelEntry e;
    // A marker value: if the loader wrote into its output before it met the fault, the last check
    // would see the name changed.
    e.name = "untouched";
    std::string error;
    const std::string file = Write(doc.dump());
    EXPECT_FALSE(content::LoadLevelFile(file, e, error));
    EXPECT_NE(error.find(file + ": "), std::string::npos) << error;
    // Messages have the form file, path, reason, joined by ": ". Searching with the separator on
    // both sides pins the whole path: a message about /objects/0/position/2 doesn't satisfy a case
    // that expects /objects/0/position.
    EXPECT_NE(error.find(std::string(": ") + GetParam().path + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(e.name, "untouched");  // nothing half-read is handed out
}

// Each entry runs as a test of its own. Paths count from zero, so -501 as the third number of the
// first object's position is reported at /objects/0/position/2. The two kinds of oversized number
// differ: 1e30 still fits a float and is caught by the range limit, while 1e300 fits only a double
// and is refused as too large before a range is mentioned.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenLevel,
    ::testing::Values(
        Broken{"unknown kind", [](json& d) { d["objects"][0]["kind"] = "spaceship"; },
               "/objects/0/kind", "unknown object kind \"spaceship\""},
        Broken{"unknown component", [](json& d) { d["objects"][1]["components"]["Teleporter"] = json::object(); },
               "/objects/1/components/Teleporter", "unknown component \"Teleporter\""},
        Broken{"unknown component field",
               [](json& d) { d["objects"][1]["components"]["LeftRightMove"]["speed"] = 1; },
               "/objects/1/components/LeftRightMove/speed", "unknown field \"speed\""},
        Broken{"unknown object field", [](json& d) { d["objects"][0]["colour"] = "red"; },
               "/objects/0/colour", "unknown field \"colour\""},
        Broken{"missing finish", [](json& d) { d.erase("finish"); }, "/finish", "no finish pad"},
        Broken{"number as text",
               [](json& d) { d["objects"][1]["components"]["LeftRightMove"]["delta"] = "2"; },
               "/objects/1/components/LeftRightMove/delta", "expected a number, found a string"},
        Broken{"short vector", [](json& d) { d["objects"][0]["position"] = json::array({1, 2}); },
               "/objects/0/position", "expected an array of 3 numbers"},
        Broken{"bool as number", [](json& d) { d["route"][1]["reverse"] = 1; }, "/route/1/reverse",
               "expected true or false"},
        Broken{"dangling reference",
               [](json& d) { d["objects"][3]["components"]["EnvironmentActivator1"]["environment"] = "Nope"; },
               "/objects/3/components/EnvironmentActivator1/environment", "no object of this level is named"},
        Broken{"unknown setting", [](json& d) { d["setting"] = "moon"; }, "/setting", "unknown setting \"moon\""},
        Broken{"setting as number", [](json& d) { d["setting"] = 2; }, "/setting", "string"},
        Broken{"empty route", [](json& d) { d["route"] = json::array(); }, "/route", "no waypoints"},
        Broken{"bad collision type",
               [](json& d) { d["objects"][0]["components"] = {{"CollisionDetector", {{"collision", "Boom"}}}}; },
               "/objects/0/components/CollisionDetector/collision", "unknown collision type"},
        Broken{"unknown texture", [](json& d) { d["objects"][0]["material"] = {{"texture", "lava"}}; },
               "/objects/0/material/texture", "unknown texture \"lava\""},
        // Course limits: nothing past 500 m from the origin, no size past 400 m, no angle past 360.
        Broken{"far start", [](json& d) { d["start"]["position"] = json::array({1e30, 0, 0}); },
               "/start/position/0", "is outside -500..500"},
        Broken{"far object", [](json& d) { d["objects"][0]["position"] = json::array({0, 0, -501}); },
               "/objects/0/position/2", "is outside -500..500"},
        Broken{"huge size", [](json& d) { d["objects"][0]["size"] = json::array({1, 1e30, 1}); },
               "/objects/0/size/1", "is outside 0..400"},
        Broken{"wild rotation", [](json& d) { d["objects"][0]["rotation"] = json::array({0, 7200, 0}); },
               "/objects/0/rotation/1", "is outside -360..360"},
        Broken{"far route point", [](json& d) { d["route"][0]["position"] = json::array({0, 1e9}); },
               "/route/0/position/1", "is outside -500..500"},
        Broken{"far finish", [](json& d) { d["finish"]["position"] = json::array({600, 0, 0}); },
               "/finish/position/0", "is outside -500..500"},
        Broken{"huge component number",
               [](json& d) { d["objects"][1]["components"]["LeftRightMove"]["Xspeed"] = 1e30; },
               "/objects/1/components/LeftRightMove/Xspeed", "is outside -10000..10000"},
        Broken{"past float", [](json& d) { d["objects"][1]["components"]["LeftRightMove"]["delta"] = 1e300; },
               "/objects/1/components/LeftRightMove/delta", "the number is too large"},
        Broken{"objects nested 40 deep",
               [](json& d) {
                   // Starts from the innermost object and wraps it 40 times, giving 41 nested
                   // objects. The outermost lands at index 4, behind the four of the minimal
                   // level. The expected path ends at the first object past the limit, not at the
                   // innermost one. In raw JSON this is only 83 levels deep, below the parser's
                   // own limit of 128, so it is the object limit that answers.
                   json o = {{"kind", "empty"}};
                   // The right-hand side copies the old o before the assignment replaces it, so
                   // each pass makes the previous object the only child of a new one. json::array
                   // is spelled out because a bare braced list with one element may be taken as
                   // the element itself.
                   for (int i = 0; i < 40; ++i) o = {{"kind", "empty"}, {"children", json::array({o})}};
                   d["objects"].push_back(o);
               },
               "/objects/4/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/"
               "0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/"
               "0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/"
               "0/children/0/children/0/children/0/children/0/children/0/children/0/children/0",
               "objects nest deeper than 32 levels"}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, and they must be
        // unique within the suite. "unknown kind" becomes unknown_kind, so two entries must not
        // differ in punctuation alone.
        std::string n = info.param.what;
        // isalnum is undefined for negative values other than EOF, and plain char may be signed,
        // hence the cast.
        for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Faults the JSON reader itself meets are named with the file too (they used to escape as
// exceptions: an abort, or a message without the file).
TEST_F(LevelFileTest, NumbersNoDoubleHoldsAndDeepNestingAreRefusedWithTheFile) {
    // 9e410 is beyond the largest double, about 1.8e308. Column 39 is where that number begins,
    // counting from 1. The second text opens 100000 arrays, which would exhaust the stack of a
    // parser that recursed without a limit.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"name": "T", "ground": {"size": [30, 9e410]}})", "line 1, column 39: number overflow parsing '9e410'"},
        {"{\"name\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper than 128 levels"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        content::LevelEntry e;
        std::string error;
        const std::string file = Write(text);
        EXPECT_FALSE(content::LoadLevelFile(file, e, error));
        // The path is just "/" because parsing failed and there is no document to point into.
        EXPECT_NE(error.find(file + ": /: is not valid JSON: "), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        std::vector<content::TruckEntry> trucks;
        // The same file goes through the catalogue loader, which must word the failure the same
        // way. That the text isn't a catalogue doesn't matter, since parsing fails first.
        EXPECT_FALSE(content::LoadTruckCatalog(file, trucks, error));
        EXPECT_NE(error.find(file + ": /: is not valid JSON: "), std::string::npos) << error;
    }
    // Levels of the depth the limit allows still load.
    json doc = MinimalLevel();
    // 31 wraps around one innermost object make 32 nested objects, exactly the number allowed; one
    // more wrap would be refused. This guards against a limit that is off by one.
    json o = {{"kind", "empty"}};
    for (int i = 0; i < 31; ++i) o = {{"kind", "empty"}, {"children", json::array({o})}};
    doc["objects"].push_back(o);
    content::LevelEntry e;
    std::string error;
    EXPECT_TRUE(content::LoadLevelFile(Write(doc.dump()), e, error)) << error;
}

TEST_F(LevelFileTest, NotJsonIsRefusedWithTheParsersPosition) {
    content::LevelEntry e;
    std::string error;
    // The text ends where a value has to follow the colon, so the file is readable but its JSON is
    // incomplete.
    const std::string file = Write("{\"name\": ");
    EXPECT_FALSE(content::LoadLevelFile(file, e, error));
    EXPECT_NE(error.find(file + ": /: is not valid JSON"), std::string::npos) << error;
}

// A level or catalogue that is a FIFO, a device or far too large is refused at once, naming why.
TEST_F(LevelFileTest, AContentFileThatIsNotAWholeRegularFileIsRefusedWithoutReadingIt) {
    // Write is called only for its unique name and to set path_ for the clean-up. The empty file
    // is removed at once, since each case puts something else under that name.
    const std::string file = Write("");
    std::filesystem::remove(file);
    const struct {
        const char* kind;
        const char* reason;
    } cases[] = {{"fifo", "not a regular file"}, {"device", "not a regular file"}, {"huge", "larger than"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The name must be free before each case: mkfifo fails and create_symlink throws if
        // something is already there.
        std::filesystem::remove(file);
        const std::string kind = c.kind;
        // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never
        // reaches an end. A loader that simply opened and read them would hang here instead of
        // failing.
        if (kind == "fifo") ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else if (kind == "device") std::filesystem::create_symlink("/dev/zero", file);
        else {
            // Creates the empty file that resize_file needs. The braces matter: with parentheses
            // the line would declare a new variable called file.
            std::ofstream{file};
            std::filesystem::resize_file(file, 64u << 20);  // sparse: no disk used
        }
        content::LevelEntry e;
        std::string error;
        EXPECT_FALSE(content::LoadLevelFile(file, e, error));
        // The opening bracket is left unclosed on purpose, because only the start of the reason is
        // compared; "larger than" is followed by more text.
        EXPECT_NE(error.find(file + ": /: cannot be read (" + c.reason), std::string::npos) << error;
        std::vector<content::TruckEntry> trucks;
        EXPECT_FALSE(content::LoadTruckCatalog(file, trucks, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// File names are compared with positions, so the numbering must start at 01 and have no gap:
// levels[0] has to come from level_01.json and levels[9] from level_10.json.
TEST(ShippedContent, EveryLevelLoadsAndTheyComeInFileOrder) {
    std::vector<content::LevelEntry> levels;
    std::string error;
    ASSERT_TRUE(content::LoadAllLevels(Assets() + "/levels", levels, error)) << error;
    ASSERT_GE(levels.size(), 24u);
    for (size_t i = 0; i < levels.size(); ++i) {
        char want[32];
        std::snprintf(want, sizeof want, "level_%02zu.json", i + 1);
        EXPECT_EQ(std::filesystem::path(levels[i].file).filename().string(), want);
        EXPECT_FALSE(levels[i].route.empty());
    }
}

TEST(ShippedContent, EveryObstacleKindAppearsInSeveralLevels) {
    std::vector<content::LevelEntry> levels;
    std::string error;
    ASSERT_TRUE(content::LoadAllLevels(Assets() + "/levels", levels, error)) << error;
    // These are searched as plain text in the course, so they must be spelled exactly as the files
    // spell them. "reverse" includes its quotes so that it matches the key and not part of a
    // longer word.
    for (const char* kind : {"CheckPostRotaion", "LeftRightMove", "ForkLifter", "WaterTextureOffset",
                             "WheelRotation", "rotateImage", "EnvironmentActivator1", "\"reverse\""}) {
        int n = 0;
        // The whole condition is added as 0 or 1, so a level counts once however often the name
        // occurs in it. For CheckPostRotaion a level with a "barrier" counts too, even if the
        // component isn't named there.
        for (auto& l : levels) n += l.courseJson.find(kind) != std::string::npos ||
                                    (std::string(kind) == "CheckPostRotaion" &&
                                     l.courseJson.find("\"barrier\"") != std::string::npos);
        EXPECT_GE(n, 3) << kind;
    }
}

TEST(ShippedContent, EightTrucksTheFirstFreePricesRisingStylesDistinct) {
    std::vector<content::TruckEntry> trucks;
    std::string error;
    ASSERT_TRUE(content::LoadTruckCatalog(Assets() + "/trucks.json", trucks, error)) << error;
    ASSERT_EQ(trucks.size(), 8u);
    EXPECT_EQ(trucks[0].price, 0);
    std::set<std::string> styles;
    for (size_t i = 0; i < trucks.size(); ++i) {
        styles.insert(trucks[i].look.style);
        if (i > 0) {
            EXPECT_GT(trucks[i].price, trucks[i - 1].price);
            // A level pays 800 to 1000 coins: the next truck is a few levels away.
            EXPECT_LE(trucks[i].price - trucks[i - 1].price, 5 * 1000);
        }
    }
    // The set drops duplicates, so eight entries from eight trucks mean that no style is used
    // twice.
    EXPECT_EQ(styles.size(), 8u);
}

// Starts from the shipped catalogue and changes one number, so that value is the only new reason
// to refuse it. Index 3 is the fourth truck.
TEST_F(LevelFileTest, ACatalogueWithAStatOutOfRangeIsRefusedAtItsPath) {
    std::ifstream in(Assets() + "/trucks.json");
    json doc = json::parse(in);
    doc["trucks"][3]["stability"] = 1.5;
    std::vector<content::TruckEntry> trucks;
    std::string error;
    const std::string file = Write(doc.dump());
    EXPECT_FALSE(content::LoadTruckCatalog(file, trucks, error));
    EXPECT_NE(error.find(file + ": /trucks/3/stability: the value 1.5 is outside 0..1"), std::string::npos)
        << error;
    // The three trucks ahead of the faulty one must not be handed out either: the catalogue loads
    // whole or not at all.
    EXPECT_TRUE(trucks.empty());
}

}  // namespace
}  // namespace tytest
