// Build settings: the table from assets/settings.json, typed reads and text overrides.
#include "platform/core/Settings.h"

#include "app/BuildSettings.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using ty::Settings;

namespace {

// The settings table is static and shared by the whole process, so each test here starts and ends
// with a Reset: names declared or loaded by one test would otherwise be visible to the next. Files
// made through WriteTemp are remembered in `temps` and deleted at the end, also when an ASSERT
// leaves the test early.
class SettingsTable : public ::testing::Test {
protected:
    void SetUp() override { Settings::Reset(); }
    void TearDown() override {
        Settings::Reset();
        // The error_code form keeps a failed delete from throwing out of the teardown.
        std::error_code ec;
        for (const auto& t : temps) fs::remove(t, ec);
    }
    // Puts `text` into a fresh file and returns its path. mkstemp picks the unique name and
    // creates the file; the descriptor is closed at once because the text goes in through a stream
    // opened by name.
    std::string WriteTemp(const std::string& text) {
        // A writable array, not a pointer to a literal: mkstemp writes the chosen name over the
        // six X characters.
        char name[] = "/tmp/ty-settings-XXXXXX";
        const int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        close(fd);
        temps.push_back(name);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so the caller can load the file right after the return.
        std::ofstream(name) << text;
        return name;
    }
    std::vector<std::string> temps;
};

// The TY_ASSETS environment variable wins over the directory compiled in. A variable that is set
// but empty still counts as set, and the path then becomes "/settings.json".
std::string AssetsDir() {
    const char* env = std::getenv("TY_ASSETS");
    return env ? env : TY_SOURCE_ASSETS;
}

}  // namespace

// Pins the values in the shipped file, so a change of a default there needs the same change here.
TEST_F(SettingsTable, ShippedFileLoadsWithDeclaredTypes) {
    std::string error;
    // Must stop the test on failure: the typed reads below throw for a name that is not in the
    // table.
    ASSERT_TRUE(Settings::LoadFile(AssetsDir() + "/settings.json", error)) << error;
    EXPECT_EQ(Settings::GetString("package_id"), "com.truckyard.game");
    EXPECT_FALSE(Settings::GetBool("test_mode"));
    EXPECT_FALSE(Settings::GetBool("test_ads"));
    EXPECT_EQ(Settings::GetString("ads"), "auto");
    EXPECT_EQ(Settings::GetInt("start_level"), -1);
    EXPECT_EQ(Settings::GetInt("window_width"), 1280);
    EXPECT_EQ(Settings::GetInt("window_height"), 720);
    EXPECT_FALSE(Settings::GetBool("fullscreen"));
    EXPECT_TRUE(Settings::GetBool("music"));
    EXPECT_EQ(Settings::GetString("privacy_policy_url"), "https://truckyard.example.com/privacy");
    // Only the presence of the two addresses is checked, so their text can change without touching
    // this test.
    EXPECT_TRUE(Settings::Has("store_details_url"));
    EXPECT_TRUE(Settings::Has("publisher_url"));
    // The package identifier reaches Application, and follows an override.
    EXPECT_EQ(ty::Application::identifier(), "com.truckyard.game");
    // identifier() was already read once above, so this also shows that the first answer is not
    // kept: the second read has to give the new value.
    ASSERT_TRUE(Settings::Override("package_id", "com.truckyard.beta", error)) << error;
    EXPECT_EQ(ty::Application::identifier(), "com.truckyard.beta");
}

TEST_F(SettingsTable, JsonTypesBecomeDeclaredTypes) {
    std::string error;
    ASSERT_TRUE(Settings::LoadFile(
        WriteTemp(R"({"b": true, "i": -7, "f": 0.5, "whole_f": 2.0, "s": "x"})"), error))
        << error;
    EXPECT_TRUE(Settings::GetBool("b"));
    EXPECT_EQ(Settings::GetInt("i"), -7);
    // Exact comparison is fine here, since 0.5 and 2.0 have exact binary forms.
    EXPECT_EQ(Settings::GetFloat("f"), 0.5f);
    EXPECT_EQ(Settings::GetFloat("whole_f"), 2.0f);
    EXPECT_EQ(Settings::GetString("s"), "x");
    EXPECT_EQ(Settings::ToText("b"), "true");
    EXPECT_EQ(Settings::ToText("i"), "-7");
    EXPECT_EQ(Settings::ToText("f"), "0.5");
    // The text form drops the fraction of a whole float, so "2" alone does not tell a float
    // setting from an int one.
    EXPECT_EQ(Settings::ToText("whole_f"), "2");
    // Names come back sorted, not in file order: the file has b, i, f, whole_f, s.
    EXPECT_EQ(Settings::Names(), (std::vector<std::string>{"b", "f", "i", "s", "whole_f"}));

    // 2.0 is a float setting: an int text is accepted for it, a fraction is not for an int.
    EXPECT_TRUE(Settings::Override("whole_f", "3", error)) << error;
    // The setting is still a float after taking the text "3"; an override changes the value and
    // not the type.
    EXPECT_EQ(Settings::GetFloat("whole_f"), 3.0f);
    EXPECT_FALSE(Settings::Override("i", "1.5", error));
}

TEST_F(SettingsTable, BadFilesAreRefusedAndChangeNothing) {
    // A setting that exists before the loads, to show that a refused file neither removes it nor
    // adds to it.
    Settings::Declare("kept", 5);
    // In the third case "ok" is valid and stands before the bad "list". A loader that stored
    // entries while reading would leave "ok" behind, and the Names check below would catch it.
    // 99999999999 is a valid JSON number but lies above 2147483647, the largest 32-bit int.
    const std::pair<const char*, const char*> cases[] = {
        {"{ \"a\": ", "not valid JSON"},
        {"[1, 2]", "top level must be an object"},
        {R"({"ok": 1, "list": [1]})", "setting 'list' must be a bool, number or string, not array"},
        {R"({"n": null})", "setting 'n' must be a bool, number or string, not null"},
        {R"({"big": 99999999999})", "setting 'big' is out of the int range"},
    };
    for (auto [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        const std::string path = WriteTemp(text);
        EXPECT_FALSE(Settings::LoadFile(path, error));
        // The message has to carry the path as well as the reason, so that the reader knows which
        // file to mend.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(Settings::Names(), std::vector<std::string>{"kept"});
    }
    std::string error;
    // A file that cannot be opened is reported the same way: false, with the path in the error.
    EXPECT_FALSE(Settings::LoadFile("/nonexistent/settings.json", error));
    EXPECT_NE(error.find("/nonexistent/settings.json"), std::string::npos) << error;
}

TEST_F(SettingsTable, OverridesParseAsTheDeclaredType) {
    Settings::Declare("test_ads", true);
    Settings::Declare("window_width", 1280);
    // A double literal declares a float setting, as the refusals for "speed" below show.
    Settings::Declare("speed", 1.5);
    Settings::Declare("ads", std::string("auto"));
    struct Case {
        const char* name;
        const char* text;
        const char* result;  // ToText after success, or the refusal
        bool ok;
    };
    // The cases run in order on one table, and an accepted value stays for the next case:
    // window_width goes from 1280 to 800 to -3, and the four refusals after that must leave -3.
    // The whole text has to parse, so "12px" and " 12" are refused, and so is "nan", though C's
    // strtof would take all three in whole or in part. An empty text is a valid string but not a
    // valid bool.
    const Case cases[] = {
        {"test_ads", "false", "false", true},
        {"test_ads", "1", "true", true},
        {"test_ads", "0", "false", true},
        {"test_ads", "yes", "setting 'test_ads' expects a bool (true or false), got 'yes'", false},
        {"test_ads", "", "setting 'test_ads' expects a bool (true or false), got ''", false},
        {"window_width", "800", "800", true},
        {"window_width", "-3", "-3", true},
        {"window_width", "abc", "setting 'window_width' expects an int, got 'abc'", false},
        {"window_width", "12px", "setting 'window_width' expects an int, got '12px'", false},
        {"window_width", " 12", "setting 'window_width' expects an int, got ' 12'", false},
        {"window_width", "99999999999", "setting 'window_width' expects an int, got '99999999999'",
         false},
        {"speed", "0.001", "0.001", true},
        {"speed", "300", "300", true},
        {"speed", "1e3", "1000", true},
        {"speed", "fast", "setting 'speed' expects a float, got 'fast'", false},
        {"speed", "nan", "setting 'speed' expects a float, got 'nan'", false},
        {"speed", "1.5.2", "setting 'speed' expects a float, got '1.5.2'", false},
        {"ads", "manual", "manual", true},
        {"ads", "", "", true},
        {"foo", "1", "unknown setting 'foo'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.text);
        std::string error;
        // "foo" is not declared, so its text is not asked for and `before` stays empty.
        const std::string before = Settings::Has(c.name) ? Settings::ToText(c.name) : "";
        const bool ok = Settings::Override(c.name, c.text, error);
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(Settings::ToText(c.name), c.result);
        } else {
            // Compared whole, not by a fragment: the wording of the refusals is part of what is
            // tested.
            EXPECT_EQ(error, c.result);
            if (Settings::Has(c.name)) {
                EXPECT_EQ(Settings::ToText(c.name), before);
            }
        }
    }
    // Refusing an unknown name must not create it.
    EXPECT_FALSE(Settings::Has("foo"));
}

TEST_F(SettingsTable, AssignmentFormAndTypedReads) {
    Settings::Declare("start_level", -1);
    Settings::Declare("ads", std::string("auto"));
    std::string error;
    EXPECT_TRUE(Settings::OverrideAssignment("start_level=4", error)) << error;
    EXPECT_EQ(Settings::GetInt("start_level"), 4);
    // The split is at the first '=', so the name is "ads" and the value "a=b" keeps its own sign.
    EXPECT_TRUE(Settings::OverrideAssignment("ads=a=b", error)) << error;
    EXPECT_EQ(Settings::GetString("ads"), "a=b");
    EXPECT_FALSE(Settings::OverrideAssignment("start_level", error));
    EXPECT_EQ(error, "expected NAME=VALUE, got 'start_level'");
    // An empty name is refused too.
    EXPECT_FALSE(Settings::OverrideAssignment("=4", error));
    EXPECT_FALSE(Settings::OverrideAssignment("nope=4", error));
    EXPECT_EQ(error, "unknown setting 'nope'");

    // Reading a missing name or the wrong type is a build error naming the setting.
    try {
        Settings::GetBool("start_level");
        // Reached only when the read above did not throw. It records a failure without leaving the
        // test, so the checks below still run.
        ADD_FAILURE() << "no throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("start_level"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Settings::GetInt("missing"), std::logic_error);
    // Typed reads do not convert: an int is not handed out as text, nor a string as a number.
    EXPECT_THROW(Settings::GetString("start_level"), std::logic_error);
    EXPECT_THROW(Settings::GetInt("ads"), std::logic_error);
}

// A load merges into the table: "both" goes from 1 to 2, "file_only" is added, and "code_only"
// keeps its value because the file does not mention it.
TEST_F(SettingsTable, LoadingAFileAfterDeclarationsReplacesOnlyItsNames) {
    Settings::Declare("code_only", std::string("c"));
    Settings::Declare("both", 1);
    std::string error;
    ASSERT_TRUE(Settings::LoadFile(WriteTemp(R"({"both": 2, "file_only": false})"), error));
    EXPECT_EQ(Settings::GetString("code_only"), "c");
    EXPECT_EQ(Settings::GetInt("both"), 2);
    EXPECT_FALSE(Settings::GetBool("file_only"));
}

// The program requires the names it reads: the whole file is checked at start, so a wrong type
// or a missing name stops it there (exit 2) instead of in a scene or a windowed start.
TEST_F(SettingsTable, RequiredNamesAreCheckedAgainstTheWholeFile) {
    // The type of the second argument states the required type: 0 an int, false a bool, 0.0 a
    // float, std::string() a string. It is called again after each Reset, before the load that is
    // to be checked.
    auto require = [] {
        Settings::Require("window_width", 0);
        Settings::Require("music", false);
        Settings::Require("ads_fill", 0.0);
        Settings::Require("package_id", std::string());
    };
    // The third case has two faults, and one message reports both, sorted by name: ads_fill comes
    // before music although the file has them the other way round. It also shows that the file is
    // stricter than an override, where the text "1" does count as a bool. 1e400 is beyond the
    // largest double, about 1.8e308.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"window_width": "wide", "music": true, "ads_fill": 1.0, "package_id": "p"})",
         "setting 'window_width' must be an int, not a string (\"wide\")"},
        {R"({"window_width": 800, "ads_fill": 1.0, "package_id": "p"})", "setting 'music' (bool) is missing"},
        {R"({"window_width": 800, "music": 1, "ads_fill": true, "package_id": "p"})",
         "setting 'ads_fill' must be a float, not a bool (true); setting 'music' must be a bool, not an int (1)"},
        {R"({"window_width": 800, "music": true, "ads_fill": 1e400, "package_id": "p"})", "number overflow"},
        {R"({"window_width": 800, "music": true, "ads_fill": 1, "package_id": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         "nested deeper than 64 levels"},
    };
    for (auto [text, message] : refused) {
        SCOPED_TRACE(text);
        Settings::Reset();
        require();
        std::string error;
        const std::string path = WriteTemp(text);
        EXPECT_FALSE(Settings::LoadFile(path, error));
        // rfind with start 0 can match only at position 0, so this tests that the error begins
        // with the path.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        // This also shows that Require by itself puts no name in the table.
        EXPECT_TRUE(Settings::Names().empty());  // nothing applied
    }

    // A whole number where a float is declared is that float; an unknown name is kept, warned.
    Settings::Reset();
    require();
    std::string error;
    // Cleared first, so that the last captured line below belongs to this load.
    ty::Log::ClearCapture();
    ASSERT_TRUE(Settings::LoadFile(
        WriteTemp(R"({"window_width": 800, "music": true, "ads_fill": 1, "package_id": "p", "extra": 3})"), error))
        << error;
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads_fill"), 1.0f);
    EXPECT_EQ(Settings::ToText("ads_fill"), "1");
    EXPECT_EQ(Settings::GetInt("extra"), 3);
    // Fatal on purpose: back() on an empty capture would be undefined.
    ASSERT_FALSE(ty::Log::Captured().empty());
    EXPECT_NE(ty::Log::Captured().back().text.find("warning: "), std::string::npos);
    EXPECT_NE(ty::Log::Captured().back().text.find("unknown setting 'extra'"), std::string::npos);
}

// A name declared in code with a default (a designer switch) is optional, but typed.
TEST_F(SettingsTable, DeclaredNamesMayBeOmittedButNotMistyped) {
    Settings::Declare("test_truck", 0);
    std::string error;
    // Unlike a name passed to Require, a declared one already has a value, so an empty object is a
    // complete file.
    EXPECT_TRUE(Settings::LoadFile(WriteTemp(R"({})"), error)) << error;
    EXPECT_FALSE(Settings::LoadFile(WriteTemp(R"({"test_truck": "two"})"), error));
    EXPECT_NE(error.find("setting 'test_truck' must be an int"), std::string::npos) << error;
}

// Every build setting declares its range: a value outside it is refused from the command line,
// a scenario and the file alike, and the value before stays.
TEST_F(SettingsTable, BuildSettingsOutsideTheirRangeAreRefused) {
    // Comes before the load, so the shipped file itself has to pass the ranges.
    app::RequireBuildSettings();
    std::string error;
    ASSERT_TRUE(Settings::LoadFile(AssetsDir() + "/settings.json", error)) << error;
    // Both ends of a range are allowed values: 160 is accepted, and 16385 is one past the top.
    // Accepted values stay in the table, so after these cases ads_fill is 0.25, which the last
    // check of this test relies on.
    const struct {
        const char* name;
        const char* text;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"window_width", "0", "setting 'window_width' must be from 160 to 16384, not 0"},
        {"window_width", "-1", "setting 'window_width' must be from 160 to 16384, not -1"},
        {"window_height", "16385", "setting 'window_height' must be from 160 to 16384, not 16385"},
        {"window_width", "160", nullptr},
        {"ads_fill", "-1", "setting 'ads_fill' must be from 0 to 1, not -1"},
        {"ads_fill", "2", "setting 'ads_fill' must be from 0 to 1, not 2"},
        {"ads_fill", "0.25", nullptr},
        {"ads_latency_ms", "-5", "setting 'ads_latency_ms' must be from 0 to 60000, not -5"},
        {"start_level", "-2", "setting 'start_level' must be from -1 to 9999, not -2"},
        {"start_level", "-1", nullptr},
        {"ads", "sometimes", "setting 'ads' must be one of auto, manual, not 'sometimes'"},
        {"analytics", "maybe", "setting 'analytics' must be one of on, off, not 'maybe'"},
        {"ads", "manual", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.text);
        const std::string before = Settings::ToText(c.name);
        const bool ok = Settings::Override(c.name, c.text, error);
        // A null refusal marks a case that must be accepted.
        EXPECT_EQ(ok, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(error, c.refusal);
            EXPECT_EQ(Settings::ToText(c.name), before);
        }
    }
    std::ifstream in(AssetsDir() + "/settings.json");
    // The extra parentheses keep this from being parsed as a function declaration; the empty
    // braces are the end iterator.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string shipped = "\"ads_fill\": 1.0";
    // The search text must match the shipped file to the character, space included. If it is
    // reformatted the test stops here, instead of calling replace with npos, which throws.
    ASSERT_NE(text.find(shipped), std::string::npos);
    text.replace(text.find(shipped), shipped.size(), "\"ads_fill\": 2");
    EXPECT_FALSE(Settings::LoadFile(WriteTemp(text), error));
    EXPECT_NE(error.find("setting 'ads_fill' must be from 0 to 1, not 2"), std::string::npos) << error;
    // 0.25 comes from the overrides above. 1.0 would mean the load had put the shipped value back,
    // 2 that it had stored the refused one.
    EXPECT_FLOAT_EQ(Settings::GetFloat("ads_fill"), 0.25f) << "a refused file changes nothing";
}
