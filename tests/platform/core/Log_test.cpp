// Log levels, repeat collapsing on the console and in the file, rotation, the bounded capture.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace ty {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The file's lines without their time stamps, each checked to be "[    12.345] " seconds since
// the start, never going back.
Strings ReadLines(const fs::path& p) {
    Strings out;
    // The stream reads whatever is on disk at this moment, so callers close or flush the log
    // first.
    std::ifstream in(p);
    double last = 0;
    for (std::string l; std::getline(in, l);) {
        // In "[    12.345] text" the bracket is at 0, ten characters of padded seconds follow, and
        // "] " starts at 11. The prefix is 13 characters long, so a size above 13 demands at least
        // one character of message.
        const size_t close = l.find("] ");
        EXPECT_TRUE(l.size() > 13 && l[0] == '[' && close == 11) << l;
        // A line without a stamp has already failed the check above. It is kept whole so that the
        // caller's comparison shows it, and so that npos never reaches the arithmetic below.
        if (close == std::string::npos) {
            out.push_back(l);
            continue;
        }
        // Takes the ten characters between the brackets; stod skips the padding spaces.
        const double t = std::stod(l.substr(1, close - 1));
        EXPECT_GE(t, last) << l;
        last = t;
        out.push_back(l.substr(close + 2));
    }
    return out;
}

class LogFileTest : public ::testing::Test {
protected:
    // The process id and the test name keep test processes running side by side out of each
    // other's files. The directory is removed but not created, so the tests that call SetFile also
    // need it to create the parent directory.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ty_log_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Log::SetConsole(false);
        Log::ClearCapture();
    }
    // The log is static state that outlives the fixture. The file is closed before its directory
    // is removed, and the levels go back to Info for the file and Warning for the console, which
    // the tests here take as their starting point.
    void TearDown() override {
        Log::SetFile("");
        Log::SetFileLevel(LogLevel::Info);
        Log::SetConsoleLevel(LogLevel::Warning);
        Log::SetCapture(true);
        Log::SetConsole(true);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(LogFileTest, TheFileKeepsInfoAndAboveTheCaptureEveryLevel) {
    const fs::path file = dir / "t.log";
    ASSERT_TRUE(Log::SetFile(file.string()));
    Log::Debug("detail");
    Log::Info("level 3 loaded");
    Log::Warning("careful");
    Log::Error("broken");
    // An empty path closes the file, so the lines are on disk before they are read back.
    Log::SetFile("");
    EXPECT_EQ(ReadLines(file), (Strings{"level 3 loaded", "warning: careful", "error: broken"}));
    ASSERT_EQ(Log::Captured().size(), 4u);
    EXPECT_EQ(Log::Captured()[0].text, "debug: detail");
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Debug);

    Log::SetFileLevel(LogLevel::Debug);  // --verbose
    ASSERT_TRUE(Log::SetFile(file.string()));
    Log::Debug("now kept");
    Log::SetFile("");
    // Compares just the last line, because lines from the first opening may stand before it.
    EXPECT_EQ(ReadLines(file).back(), "debug: now kept");
}

// A state that logs every physics step writes one line and a count, as syslog does; a sink and
// the capture (what scenarios read) still see every line in order.
TEST_F(LogFileTest, RepeatsInARowAreWrittenOnceWithTheirCount) {
    const fs::path file = dir / "t.log";
    ASSERT_TRUE(Log::SetFile(file.string()));
    Strings sunk;
    // The sink holds a reference to the local sunk, so it must be removed before this test
    // returns.
    const int id = Log::AddSink([&](const LogLine& l) { sunk.push_back(l.text); });
    Log::Info("on the pad");
    // With the line above this makes 500 equal lines. The first is written at once and the count
    // covers the other 499.
    for (int i = 0; i < 499; ++i) Log::Info("on the pad");
    Log::Info("won");
    Log::Warning("won");  // another level is another line
    Log::Info("single");
    Log::Info("single");
    Log::Info("tail");
    Log::Info("tail");
    Log::Info("tail");
    // The run of "tail" is still open, as no different line has ended it. Flush writes its pending
    // count, without which the last expected line would be absent.
    Log::Flush();
    Log::RemoveSink(id);
    EXPECT_EQ(ReadLines(file), (Strings{"on the pad", "last line repeated 499 times", "won", "warning: won",
                                        "single", "last line repeated 1 times", "tail",
                                        "last line repeated 2 times"}));
    // 500 "on the pad", two "won", two "single" and three "tail" make 507.
    EXPECT_EQ(sunk.size(), 507u);
    const LogCapture& c = Log::Captured();
    ASSERT_EQ(c.size(), 507u);
    EXPECT_EQ(c[0].text, "on the pad");
    EXPECT_EQ(c[499].text, "on the pad");
    EXPECT_EQ(c[500].text, "won");
    EXPECT_EQ(c[501].text, "warning: won");
    EXPECT_EQ(c.back().text, "tail");
    size_t seen = 0;
    for (const LogLine& l : c) seen += l.text == "on the pad";
    EXPECT_EQ(seen, 500u);
    // The calls form five runs: on the pad, won, warning: won, single and tail.
    EXPECT_LE(c.heldRuns(), 6u);  // the flood costs one entry
}

TEST_F(LogFileTest, TheConsoleShowsWarningsAndErrorsUnlessVerbose) {
    const fs::path out = dir / "console.txt";
    fs::create_directories(dir);
    std::fflush(stderr);
    // Keeps a second descriptor for the real stderr, so that it can be put back once descriptor 2
    // has pointed at the file.
    const int saved = ::dup(2);
    FILE* f = std::fopen(out.c_str(), "w");
    ASSERT_TRUE(f);
    ::dup2(::fileno(f), 2);
    Log::SetConsole(true);
    Log::Info("quiet progress");
    Log::Debug("quiet detail");
    Log::Warning("shown");
    Log::SetConsoleLevel(LogLevel::Debug);
    Log::Debug("verbose detail");
    Log::Error("shown too");
    Log::Error("shown too");
    Log::SetConsole(false);  // ends the run of repeats on the console
    // Must come while descriptor 2 still refers to the file, or buffered text would land on the
    // real stderr.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(f);
    Strings console;
    std::ifstream in(out);
    for (std::string l; std::getline(in, l);) console.push_back(l);
    // Console lines are compared whole, as they carry no time stamp. Info is missing, and so is
    // the Debug line logged before the level was lowered.
    EXPECT_EQ(console, (Strings{"warning: shown", "debug: verbose detail", "error: shown too",
                                       "last line repeated 1 times"}));
}

TEST_F(LogFileTest, TheFileRotatesPastItsLimitKeepingTwoOlderFiles) {
    const fs::path file = dir / "t.log";
    ASSERT_TRUE(Log::SetFile(file.string(), 1000));
    for (int i = 0; i < 400; ++i) Log::Info("line " + std::to_string(i) + " of a long session");
    Log::SetFile("");
    ASSERT_TRUE(fs::exists(file));
    ASSERT_TRUE(fs::exists(dir / "t.log.1"));
    ASSERT_TRUE(fs::exists(dir / "t.log.2"));
    EXPECT_FALSE(fs::exists(dir / "t.log.3"));
    for (const char* name : {"t.log", "t.log.1", "t.log.2"}) EXPECT_LE(fs::file_size(dir / name), 1000u) << name;
    // Newest last, nothing lost between the files kept.
    const Strings older = ReadLines(dir / "t.log.1"), current = ReadLines(file);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), "line 399 of a long session");
    EXPECT_EQ(std::stoi(older.back().substr(5)) + 1, std::stoi(current.front().substr(5)));

    // A file already past the limit from an earlier run is rotated when it is opened.
    std::ofstream(file, std::ios::app) << std::string(2000, 'x') << "\n";
    ASSERT_TRUE(Log::SetFile(file.string(), 1000));
    Log::Info("fresh");
    Log::SetFile("");
    EXPECT_EQ(ReadLines(file), (Strings{"fresh"}));
}

TEST_F(LogFileTest, TheCaptureIsOptInAndBounded) {
    Log::SetCapture(false);
    Log::Info("not kept");
    Log::Error("counted");
    EXPECT_TRUE(Log::Captured().empty());
    // The count starts from zero because SetUp cleared the capture, and it goes up even while
    // nothing is captured.
    EXPECT_EQ(Log::errorCount(), 1u);

    // The bound counts runs of equal lines. Ten different lines make ten runs, so 7, 8 and 9 stay.
    Log::SetCapture(true, 3);
    for (int i = 0; i < 10; ++i) Log::Info("line " + std::to_string(i));
    const LogCapture& c = Log::Captured();
    EXPECT_EQ(c.size(), 10u);  // indices stay those of every line logged
    EXPECT_EQ(c.heldRuns(), 3u);
    EXPECT_EQ(c[9].text, "line 9");
    EXPECT_EQ(c[7].text, "line 7");
    EXPECT_EQ(c[2].text, "");  // dropped past the bound
    Strings held;
    // Iteration visits just the lines still held, three here, although size() says 10.
    for (const LogLine& l : c) held.push_back(l.text);
    EXPECT_EQ(held, (Strings{"line 7", "line 8", "line 9"}));
}

}  // namespace
}  // namespace ty
