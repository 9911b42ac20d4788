/*
 * Checks the process-wide services that game code reaches through static calls: opening web
 * addresses, the data directory, the log, random numbers and the queue of work for the main
 * thread. Their state outlives a single test, so tests mute the console and replace the URL opener
 * at the start and put them back at the end, and compare against earlier counts or clear the
 * capture first. The queue test runs on the engine fixture, because posted work is carried out
 * when a frame is stepped.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <thread>

#include "CoreFixture.h"
#include "platform/core/Application.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"

namespace ty::test {
namespace {

using Strings = std::vector<std::string>;

TEST(UrlTest, OnlyAbsoluteHttpUrlsWithAHostAreAccepted) {
    const std::pair<std::string, bool> cases[] = {
        {"https://play.example.com/store/apps/details?id=com.x", true},
        {"http://example.com", true},
        {"HTTPS://Example.com:8443/a#b", true},
        {"https://[::1]/x", true},
        {"", false},
        {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/x", false},
        {"//example.com/x", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nrm -rf", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/" + std::string(2048, 'a'), false},
        {"https://e.com/" + std::string(2048 - 14, 'a'), true},
    };
    for (auto& [url, ok] : cases) EXPECT_EQ(Application::IsAcceptableUrl(url), ok) << url;
}

TEST(UrlTest, AcceptedUrlsGoToTheOpenerAndAreRecorded) {
    Log::SetConsole(false);
    Strings opened;
    // The opener refers to the local list, so it has to be taken out again before the test
    // returns.
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    // The record grows for the life of the process, so the test compares with its earlier size and
    // not with a fixed number.
    size_t before = Application::openedUrls().size();
    EXPECT_TRUE(Application::OpenURL("https://example.com/a"));
    // A refused scheme does not reach the opener and is not recorded; it leaves a warning as the
    // last captured line.
    EXPECT_FALSE(Application::OpenURL("market://details?id=x"));
    EXPECT_EQ(opened, Strings{"https://example.com/a"});
    ASSERT_EQ(Application::openedUrls().size(), before + 1);
    EXPECT_EQ(Application::openedUrls().back(), "https://example.com/a");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(Log::Captured().back().text.rfind("warning: ", 0), 0u);
    Application::SetUrlOpener(nullptr);
    Log::SetConsole(true);
}

TEST(UrlTest, AnOpenerThatFailsIsReportedInTheLog) {
    Log::SetConsole(false);
    Application::SetUrlOpener([](const std::string&) { return false; });
    // Ensures that the last captured line below comes from this call.
    Log::ClearCapture();
    EXPECT_FALSE(Application::OpenURL("https://example.com/policy"));
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_EQ(Log::Captured().back().text.rfind("warning: ", 0), 0u);
    EXPECT_NE(Log::Captured().back().text.find("https://example.com/policy"), std::string::npos);
    Application::SetUrlOpener(nullptr);
    Log::SetConsole(true);
}

TEST(ApplicationTest, DataDirectoryFollowsXdgAndIsCreated) {
    auto dir = std::filesystem::temp_directory_path() / ("ty_core_xdg_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    Application::SetPersistentDataPath("");  // back to the default
    EXPECT_EQ(Application::persistentDataPath(), (dir / "truckyard").string());
    // The directory was removed above, so finding it here means the service created it.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "truckyard"));
    std::filesystem::remove_all(dir);
    Application::SetIdentifier("com.example.yard");
    EXPECT_EQ(Application::identifier(), "com.example.yard");
}

TEST(LogTest, PrefixesSinksCaptureAndErrorCount) {
    Log::SetConsole(false);
    Log::ClearCapture();
    Strings sunk;
    int id = Log::AddSink([&](const LogLine& l) { sunk.push_back(l.text); });
    Log::Info("plain line");
    Log::Warning("careful");
    Log::Error("broken");
    Log::RemoveSink(id);
    Log::Info("after");
    EXPECT_EQ(sunk, (Strings{"plain line", "warning: careful", "error: broken"}));
    // The sink was removed before "after" was logged, so it holds three lines and the capture
    // four.
    ASSERT_EQ(Log::Captured().size(), 4u);
    EXPECT_EQ(Log::Captured()[2].level, LogLevel::Error);
    EXPECT_EQ(Log::errorCount(), 1u);
    Log::ClearCapture();
    // Clearing the capture resets the error count as well.
    EXPECT_EQ(Log::errorCount(), 0u);
    Log::SetConsole(true);
}

TEST(LogTest, FileSinkAppendsLines) {
    Log::SetConsole(false);
    auto path = std::filesystem::temp_directory_path() / ("ty_core_log_" + std::to_string(::getpid())) / "game.log";
    // The parent directory is gone at this point, so opening the log file has to create it.
    std::filesystem::remove_all(path.parent_path());
    ASSERT_TRUE(Log::SetFile(path.string()));
    Log::Info("one");
    Log::Error("two");
    Log::SetFile("");
    std::ifstream in(path);
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    // After the seconds since the start: "[     0.012] one".
    EXPECT_EQ(a.substr(a.find("] ") + 2), "one") << a;
    EXPECT_EQ(b.substr(b.find("] ") + 2), "error: two") << b;
    EXPECT_EQ(a[0], '[') << a;
    std::filesystem::remove_all(path.parent_path());
    Log::SetConsole(true);
}

TEST(LogTest, WorkerThreadsMayLogConcurrently) {
    Log::SetConsole(false);
    Log::ClearCapture();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) Log::Info("worker line");
        });
    for (auto& t : threads) t.join();
    // Four threads with 500 lines each. Equal lines in a row are still counted one by one, so a
    // lost line would show in the total.
    EXPECT_EQ(Log::Captured().size(), 2000u);
    Log::SetConsole(true);
}

TEST(RandomTest, SameSeedSameSequenceAndRanges) {
    // Draws integers and floats in turn, which puts the integers at even indices and the floats at
    // odd ones; the range checks below depend on that.
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(Random::Range(0, 10));
            v.push_back(Random::Range(-1.0f, 1.0f));
        }
        return v;
    };
    Random::Seed(7);
    auto a = draw();
    Random::Seed(7);
    EXPECT_EQ(draw(), a);
    EXPECT_EQ(Random::seed(), 7u);
    for (size_t i = 0; i < a.size(); i += 2) {
        // The integer range leaves out its upper bound, while the float range may reach it.
        EXPECT_GE(a[i], 0);
        EXPECT_LT(a[i], 10);
        EXPECT_GE(a[i + 1], -1.0);
        EXPECT_LE(a[i + 1], 1.0);
    }
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Creating the engine seeds the shared generator again, so the sequence starts over despite
    // the numbers drawn since.
    Engine e(EngineConfig{.seed = 7});
    EXPECT_EQ(draw(), a);  // the engine seeds from its configuration
}

using QueueTest = CoreTest;

TEST_F(QueueTest, WorkPostedFromThreadsRunsOnTheNextFrameInOrder) {
    Strings ran;
    std::thread worker([&] {
        MainThreadQueue::Post([&] { ran.push_back("first"); });
        MainThreadQueue::Post([&] {
            ran.push_back("second");
            // Posted while the queue is being drained, so it waits for the next frame. That keeps
            // work which posts itself again from holding up a frame.
            MainThreadQueue::Post([&] { ran.push_back("later"); });
        });
        MainThreadQueue::Post([] { throw std::runtime_error("callback failed"); });
    });
    // After the join the three posts are complete, so the count below is exact. The nested post is
    // not among them, as its outer callback has not run yet.
    worker.join();
    EXPECT_EQ(MainThreadQueue::pending(), 3u);
    EXPECT_TRUE(ran.empty());
    step();
    EXPECT_EQ(ran, (Strings{"first", "second"}));
    // The exception is logged under the queue's name and does not leave the frame.
    EXPECT_EQ(Errors(), Strings{"error: MainThreadQueue: callback failed"});
    step();
    EXPECT_EQ(ran.back(), "later");
}

}  // namespace
}  // namespace ty::test
