// Reading scenario files: what is accepted, and the FILE:LINE: reason for what is not.
#include <gtest/gtest.h>

#include "app/ScenarioScript.h"

namespace {

// Checks the scenario reader at each of its levels: a line split into tokens, a target split into
// class, field and index, a whole text accepted or refused, and a path that cannot be read. The
// token and target tests call their functions directly and reuse one output variable, so they also
// show that old results are cleared. The table hands ParseScenario its text under the name t.scn,
// which is why expected messages start with that name and a line number.
TEST(ScenarioTokens, QuotesEscapesAndComments) {
    std::vector<app::ScenarioToken> toks;
    std::string err;
    ASSERT_TRUE(app::TokenizeScenarioLine(R"(expect-log "Be carefull!"  # the first hit)", toks, err));
    // The # outside the quotes starts a comment, so only the command and its text remain.
    ASSERT_EQ(toks.size(), 2u);
    EXPECT_EQ(toks[1].text, "Be carefull!");
    // The quotes are gone from the text, so this flag is what still tells a quoted word from a
    // bare one.
    EXPECT_TRUE(toks[1].quoted);

    ASSERT_TRUE(app::TokenizeScenarioLine(R"(call X.Say "a \"b\" \\ c")", toks, err));
    EXPECT_EQ(toks[2].text, R"(a "b" \ c)");

    ASSERT_TRUE(app::TokenizeScenarioLine(R"(expect-text T "#1 is not a comment")", toks, err));
    EXPECT_EQ(toks[2].text, "#1 is not a comment");

    ASSERT_TRUE(app::TokenizeScenarioLine("   # only a comment", toks, err));
    // A comment line is a success with no tokens, not an error. toks held three tokens from the
    // line before, so the tokenizer must have emptied it.
    EXPECT_TRUE(toks.empty());
}

TEST(ScenarioTokens, RefusesBrokenQuoting) {
    std::vector<app::ScenarioToken> toks;
    std::string err;
    // Three separate faults: a quote never closed, an escape that is not accepted (in the raw
    // string, \n is a backslash and an n), and text glued to a closing quote.
    EXPECT_FALSE(app::TokenizeScenarioLine(R"(expect-log "open)", toks, err));
    EXPECT_FALSE(app::TokenizeScenarioLine(R"(expect-log "bad \n escape")", toks, err));
    EXPECT_FALSE(app::TokenizeScenarioLine(R"(expect-log "a"b)", toks, err));
}

TEST(ScenarioTargets, ClassFieldIndexAndNames) {
    app::ScenarioTarget t;
    std::string err;
    ASSERT_TRUE(app::ParseScenarioTarget("GameManager.lifeCoutnTruck[2]", t, err));
    EXPECT_EQ(t.className, "GameManager");
    EXPECT_EQ(t.field, "lifeCoutnTruck");
    EXPECT_EQ(t.index, 2);
    ASSERT_TRUE(app::ParseScenarioTarget("GasPedal", t, err));
    // Without a dot the whole word is the field, the class is empty and -1 stands for no index. t
    // still held GameManager and 2, so both must be reset.
    EXPECT_EQ(t.className, "");
    EXPECT_EQ(t.field, "GasPedal");
    EXPECT_EQ(t.index, -1);
    // Refused are an empty part on either side of the dot, an index that is unclosed, not a number
    // or negative, a second dot, and an empty target.
    for (const char* bad : {"A.", ".b", "A.b[", "A.b[x]", "A.b[-1]", "A.b.c", ""})
        EXPECT_FALSE(app::ParseScenarioTarget(bad, t, err)) << bad;
}

struct ParseCase {
    const char* text;
    const char* error;  // nullptr: accepted; otherwise a part of the message
};

class ScenarioParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScenarioParse, AcceptsOrNamesTheLine) {
    const ParseCase& c = GetParam();
    app::ScenarioScript script;
    std::string err;
    bool ok = app::ParseScenario("t.scn", c.text, script, err);
    if (!c.error) {
        EXPECT_TRUE(ok) << err;
    } else {
        EXPECT_FALSE(ok);
        // Looks for a part of the message, so a case can pin the file and line, the reason, or
        // both.
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioParse,
    ::testing::Values(
        ParseCase{"seed 4\nset-pref coins int 500\nsetting test_ads true\nlaunch\nframes 3\n", nullptr},
        ParseCase{"launch\nwait-until GameManager.pausePanel active 2\nexpect-pref coins absent\n", nullptr},
        ParseCase{"launch\ncall GameManager.ChangeControles 1\ncall MainMenu.ShowMessage \"hi there\"\n", nullptr},
        ParseCase{"launch\ndrag 0 0 100 50.5 0.5\ntilt 0 -1 0\nkey Up 1\n", nullptr},
        ParseCase{"launch\nexpect-shown banner false\nquit\n", nullptr},
        ParseCase{"launch\nexpect-shown social-banner true\nexpect-shown social-rect false\n", nullptr},
        // Nothing runs after the game has quit or crashed: a line there would never be checked.
        ParseCase{"launch\nquit\nexpect-pref coins 5\n", "t.scn:3: 'expect-pref' follows 'quit', after which nothing runs"},
        ParseCase{"launch\ncrash\n# a comment\nframes 1\n", "t.scn:4: 'frames' follows 'crash'"},
        ParseCase{"launch\nquit\n\n# only comments after it\n", nullptr},
        ParseCase{"launch\nfly 3\n", "t.scn:2: unknown command 'fly'"},
        ParseCase{"launch\nframes\n", "t.scn:2: 'frames' takes 1 argument, got 0"},
        ParseCase{"launch\nframes -2\n", "t.scn:2: frames expects a non-negative integer"},
        ParseCase{"launch\nwait soon\n", "t.scn:2: wait expects seconds"},
        ParseCase{"launch\nexpect-active GameManager.pausePanel yes\n", "expected true|false"},
        ParseCase{"launch\ntap A.b[x]\n", "t.scn:2: target 'A.b[x]' has a malformed index"},
        ParseCase{"launch\ncall Pause\n", "call expects Class.Operation"},
        ParseCase{"launch\ncall A.B maybe\n", "the argument of call must be"},
        ParseCase{"set-pref coins long 3\n", "set-pref type must be int, float or string"},
        ParseCase{"set-pref coins int 3000000000\n", "32-bit integer"},
        ParseCase{"frames 3\n", "t.scn:1: 'frames' needs a running game"},
        ParseCase{"launch\nseed 3\n", "'seed' must come before 'launch'"},
        ParseCase{"launch\nlaunch\n", "'launch' may appear only once"},
        ParseCase{"launch\nexpect-shown popup true\n", "expected banner|rect"},
        // Service commands: some may answer the start-up before launch; their words are checked.
        ParseCase{"remote-config values doc.json\nremote-config next throttled 30\nanalytics deps available\n"
                  "ad video ready true\nlaunch\nad primary rewarded earned\nad social rect failed\n",
                  nullptr},
        ParseCase{"ad primary banner loaded\n", "t.scn:1: 'ad' needs a running game"},
        ParseCase{"launch\nad primary banner exploded\n", "t.scn:2: unknown ad event 'exploded'"},
        ParseCase{"launch\nad primary popup loaded\n", "unknown ad slot 'popup'"},
        ParseCase{"launch\nad video result maybe\n", "unknown video result 'maybe'"},
        ParseCase{"remote-config next throttled soon\n", "expects the seconds of the throttle"},
        ParseCase{"remote-config next later\n", "unknown fetch end 'later'"},
        ParseCase{"analytics deps Broken\n", "unknown dependency status 'Broken'"},
        // Numbers no run can use: not finite, or past what a frame count can hold.
        ParseCase{"launch\nwait inf\n", "t.scn:2: wait expects seconds, got 'inf'"},
        ParseCase{"launch\nwait 1e300\n", "t.scn:2: wait expects seconds"},
        ParseCase{"launch\nwait-log boot nan\n", "t.scn:2: the timeout must be seconds"},
        ParseCase{"launch\nwait-until GameManager.pausePanel active nan\n", "t.scn:2: the timeout must be seconds"},
        ParseCase{"launch\ndrag 0 0 1e30 0 1\n", "t.scn:2: drag expects"},
        ParseCase{"launch\nexpect-field GameManager.allTrucks[4294967296] 1\n", "t.scn:2: target"},
        ParseCase{"launch\nwait 1000000\n", nullptr},
        ParseCase{"launch\nframes 9223372036854775807\n", nullptr},  // stopped by the wall-clock limit
        // A file without a command runs nothing and would pass.
        ParseCase{"", "t.scn:0: the file has no commands"},
        ParseCase{"# only a comment\n\n", "t.scn:2: the file has no commands"}));

TEST(ScenarioFile, AMissingFileOrADirectoryCannotBeRun) {
    app::ScenarioScript script;
    std::string err;
    EXPECT_FALSE(app::LoadScenarioFile("/nonexistent/x.scn", script, err));
    EXPECT_NE(err.find("/nonexistent/x.scn: cannot read the file"), std::string::npos) << err;
    // The temporary directory exists, so a test for existence alone would let it through; it needs
    // its own reason.
    EXPECT_FALSE(app::LoadScenarioFile(::testing::TempDir(), script, err));
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
}

}  // namespace
