// The command line: the window options reach the program options; --help names every option on
// a line of its own; a usage error is one line on stderr with exit status 2.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace tytest {
namespace {

// Runs the command line parser inside the test process and checks its return codes: -1 when the
// options are accepted, 0 after --help and 2 for a usage error. Each test goes through Parse,
// which builds an argv, catches what is written to std::cout and std::cerr during the call, and
// hands back the code, the options and both texts. The stream buffers belong to the whole process,
// so two Parse calls must not overlap. The constant is the level count handed to the parser;
// levels count from 0, so 47 is the highest one accepted.
constexpr int kLevels = 48;

struct Parsed {
    int rc = 0;
    app::ProgramOptions options;
    std::string out, err;
};

// Takes the arguments by value because it puts the program name in front of them and lends the
// parser writable pointers into the strings.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "truckyard");
    std::vector<char*> argv;
    // The pointers are taken only after the insert, which may move the strings; args must stay
    // unchanged until the parser has returned.
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    std::ostringstream out, err;
    // rdbuf(new) installs the new buffer and returns the old one, which is kept so that it can be
    // put back.
    auto* oldOut = std::cout.rdbuf(out.rdbuf());
    auto* oldErr = std::cerr.rdbuf(err.rdbuf());
    p.rc = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, kLevels);
    // The old buffers must be back before the function returns: out and err are locals, and the
    // global streams would otherwise write into destroyed buffers.
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, WindowOptionsReachTheProgram) {
    Parsed p = Parse({"--window", "1600x900", "--fullscreen"});
    EXPECT_EQ(p.rc, -1) << p.err;
    EXPECT_EQ(p.options.windowWidth, 1600);
    EXPECT_EQ(p.options.windowHeight, 900);
    EXPECT_TRUE(p.options.fullscreen);
    EXPECT_FALSE(p.options.frameStats);
    p = Parse({});
    EXPECT_EQ(p.rc, -1);
    // Parse returned a fresh Parsed, so 0 is the default width when no size is given, not a
    // leftover of the 1600 above.
    EXPECT_EQ(p.options.windowWidth, 0);
    EXPECT_FALSE(p.options.fullscreen);
    EXPECT_TRUE(Parse({"--frame-stats"}).options.frameStats);
}

TEST(CommandLine, UsageErrorsAreOneLineAndExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--window", "big"}, {"--window", "10x10"}, {"--window"},
        {"--level", "-1"}, {"--frames", "many"}, {"stray"},
    };
    for (const auto& args : cases) {
        const Parsed p = Parse(args);
        EXPECT_EQ(p.rc, 2) << args[0];
        EXPECT_EQ(p.out, "") << args[0];
        // Must stop the test on empty text: size() - 1 would wrap to npos, which is also what find
        // returns when there is no newline, and the one-line check would pass.
        ASSERT_FALSE(p.err.empty()) << args[0];
        // rfind with start 0 can match only at the front, so this is a starts-with test.
        EXPECT_EQ(p.err.rfind("truckyard: ", 0), 0u) << p.err;
        // The first newline must be the last character, which proves both that the line is ended
        // and that no second one follows: for "ab\n" find gives 2, and 3 - 1 is 2.
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "one line: " << p.err;
    }
}

// A number out of range is refused with the range the game takes, not the type's limits.
TEST(CommandLine, NumbersOutOfRangeAreRefusedWithTheValidRange) {
    // 47 and 48 stand on either side of the upper limit. The twenty-digit frame count is larger
    // than any 64-bit integer, yet its message must still give the range 0 to 1000000000. "1.5"
    // shows that the whole word must be a number, not just its beginning.
    const struct {
        std::vector<std::string> args;
        int rc;
        std::string message;  // empty when accepted
    } cases[] = {
        {{"--level", "999"}, 2, "truckyard: --level: '999' is not a whole number from 0 to 47"},
        {{"--level", "-1"}, 2, "truckyard: --level: '-1' is not a whole number from 0 to 47"},
        {{"--level", "abc"}, 2, "truckyard: --level: 'abc' is not a whole number from 0 to 47"},
        {{"--level", "48"}, 2, "truckyard: --level: '48' is not a whole number from 0 to 47"},
        {{"--level", "1.5"}, 2, "truckyard: --level: '1.5' is not a whole number from 0 to 47"},
        {{"--frames", "-3"}, 2, "truckyard: --frames: '-3' is not a whole number from 0 to 1000000000"},
        {{"--frames", "99999999999999999999"}, 2,
         "truckyard: --frames: '99999999999999999999' is not a whole number from 0 to 1000000000"},
        {{"--level", "0"}, -1, ""},
        {{"--level", "47"}, -1, ""},
        {{"--frames", "0"}, -1, ""},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.args);
        // Names the option and its value in each failure below; it reads args[1], so every case
        // needs two words.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(p.rc, c.rc) << p.err;
        if (c.message.empty()) {
            EXPECT_EQ(p.err, "");
            continue;
        }
        // Compares only the beginning, so the parser may add more text after the range, within the
        // 200 characters allowed below.
        EXPECT_EQ(p.err.rfind(c.message, 0), 0u) << p.err;
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "one line: " << p.err;
        EXPECT_LT(p.err.size(), 200u) << p.err;
    }
    EXPECT_EQ(Parse({"--level", "47"}).options.level, 47);
}

TEST(CommandLine, HelpListsEveryOptionOnItsOwnLine) {
    const Parsed p = Parse({"--help"});
    EXPECT_EQ(p.rc, 0);
    std::istringstream lines(p.out);
    std::vector<std::string> optionLines;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  -", 0) == 0) optionLines.push_back(line);
    for (const char* o : {"--help", "--version", "--headless", "--fullscreen", "--window WxH", "--level",
                          "--frames", "--scenario", "--screenshot", "--data-dir", "--set", "--seed",
                          "--autoplay", "--frame-stats"}) {
        int found = 0;
        for (const auto& line : optionLines)
            if (line.find(o) != std::string::npos) {
                ++found;
                // The description stands on the option's line, not wrapped onto the next.
                EXPECT_GT(line.find_last_not_of(' '), line.find(o) + std::string(o).size()) << line;
            }
        // Counts lines holding the name anywhere, so a description that mentions another listed
        // option would make that option's count 2 and fail.
        EXPECT_EQ(found, 1) << o;
    }
}

}  // namespace
}  // namespace tytest
