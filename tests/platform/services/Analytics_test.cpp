// Analytics: the event check, the JSON-lines file and its rotation, sessions, the collection
// switches, the dependency check, and the OTLP upload to a real collector on loopback (shape,
// retry after 503, the bounded queue on disk).
#include <sys/stat.h>
#include <functional>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/services/Analytics.h"
#include "platform/services/LoopbackServer.h"
#include "platform/services/UploadQueue.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using ty::analytics::Analytics;
using ty::analytics::AnalyticsError;
using ty::analytics::DependencyStatus;
using ty::test::PumpUntil;

// A missing file gives no lines rather than an error, so an empty result can mean either an absent
// or an empty file. A last line without a newline still counts.
std::vector<std::string> ReadLines(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Plain substring search over the log captured since SetUp cleared it, so the expected text may be
// just a part of the line.
bool LogHas(const std::string& text) {
    for (const auto& line : ty::Log::Captured())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

// Analytics and Settings are static, so their state would leak from one test to the next. SetUp
// and TearDown both reset Analytics, and each test gets its own directory and a clock that moves
// only through Advance.
class AnalyticsTest : public ::testing::Test {
protected:
    fs::path dir;
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::from_time_t(1798083084) + 250ms;  // 2026-12-24T03:31:24.250Z
    // Guards `now`, which Advance writes on the test's thread while the clock callback may be
    // reading it on another.
    std::mutex clockMutex;

    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and `dir` can be taken
        // from `tmpl` only after the call.
        std::string tmpl = (fs::temp_directory_path() / "ty-analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Analytics::Reset();
        Analytics::KeepLoggedNames(true);
        ty::Settings::Declare("analytics", std::string("on"));
        ty::Settings::Declare("analytics_url", std::string());
        // The callback holds `this`, so it must not be called once the fixture is gone.
        Analytics::SetClock([this] {
            std::lock_guard<std::mutex> lock(clockMutex);
            return now;
        });
        // Comes last, so that nothing logged during the set-up can satisfy a later LogHas or count
        // as a captured line.
        ty::Log::ClearCapture();
    }
    void TearDown() override {
        Analytics::Reset();
        ty::Settings::Reset();
        // With an error_code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Moves event times and session gaps only. PumpUntil waits on the real steady clock.
    void Advance(std::chrono::milliseconds d) {
        std::lock_guard<std::mutex> lock(clockMutex);
        now += d;
    }
    // json::parse throws on a malformed line, so a line cut short or run into another fails the
    // test that reads it.
    std::vector<json> Events(const char* file = "analytics.jsonl") {
        std::vector<json> out;
        for (const auto& line : ReadLines(dir / file)) out.push_back(json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesWithTimeSessionAndUser) {
    Analytics::Start(dir.string());
    Analytics::LogEvent("MainMenuPanel");
    Analytics::SetUserProperty(ty::analytics::kUserPropertySignUpMethod, "Google");
    Analytics::SetUserId("uber_user_510");
    Advance(1500ms);
    Analytics::LogEvent("USER_is_Loading_Level_0");
    // Writing may lag behind LogEvent by up to a second, so the file is read only after Stop.
    Analytics::Stop();
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    // The whole object is compared, so an extra or missing field fails too. The first event was
    // logged before any user data was set, hence null and {}. The session id is random, so it is
    // spliced in, and it must still be readable after Stop.
    EXPECT_EQ(events[0], json::parse(R"({"time":"2026-12-24T03:31:24.250Z","session":")" + Analytics::sessionId() +
                                     R"(","name":"MainMenuPanel","user_id":null,"user_properties":{}})"));
    // 24.250 s plus the 1500 ms advance gives 25.750 s.
    EXPECT_EQ(events[1]["time"], "2026-12-24T03:31:25.750Z");
    EXPECT_EQ(events[1]["name"], "USER_is_Loading_Level_0");
    EXPECT_EQ(events[1]["user_id"], "uber_user_510");
    EXPECT_EQ(events[1]["user_properties"], json::parse(R"({"sign_up_method":"Google"})"));
    EXPECT_EQ(Analytics::loggedEvents(), (std::vector<std::string>{"MainMenuPanel", "USER_is_Loading_Level_0"}));
}

TEST_F(AnalyticsTest, AppendedEventsReachTheFileWithinASecondWithoutStop) {
    Analytics::Start(dir.string());
    Analytics::LogEvent("Store");
    EXPECT_TRUE(PumpUntil([&] { return ReadLines(dir / "analytics.jsonl").size() == 1; }, 1500ms))
        << "a crash loses at most the last moment";
}

TEST_F(AnalyticsTest, TheFileIsRotatedAtOneMebibyteKeepingTwoFiles) {
    Analytics::Start(dir.string());
    Analytics::SetUserProperty("padding", std::string(900, 'p'));  // about 1 KiB a line
    // 2600 lines of about 1 KiB are some 2.6 MB against 1,048,576 bytes a file. The file therefore
    // fills twice, and the second rotation has to replace the first rotated file.
    const int n = 2600;
    for (int i = 0; i < n; ++i) Analytics::LogEvent("e" + std::to_string(i));
    Analytics::Stop();
    ASSERT_TRUE(fs::exists(dir / "analytics.jsonl.1"));
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl.2"));
    EXPECT_LE(fs::file_size(dir / "analytics.jsonl"), 1u << 20);
    EXPECT_LE(fs::file_size(dir / "analytics.jsonl.1"), 1u << 20);
    auto older = Events("analytics.jsonl.1"), newer = Events("analytics.jsonl");  // every line whole
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(newer.back()["name"], "e" + std::to_string(n - 1));
    // The two files hold the latest events without a gap.
    const int first = std::stoi(older.front()["name"].get<std::string>().substr(1));
    // Names are "e" plus a running number, ending at e2599. If the oldest one left were e1020, the
    // two files would have to hold 2600 - 1020 = 1580 events; fewer would mean a gap at the
    // rotation.
    EXPECT_EQ(static_cast<int>(older.size() + newer.size()), n - first);
    // A later run appends to the current file.
    Analytics::Start(dir.string());
    Analytics::LogEvent("again");
    Analytics::Stop();
    EXPECT_EQ(Events().back()["name"], "again");
}

TEST_F(AnalyticsTest, NamesTheServiceRefusesThrowAndAreNotRecorded) {
    Analytics::Start(dir.string());
    // Each name goes with a part of its expected message. Positions count from 1: in "level done"
    // the space is the sixth character. In the last name it is the first byte of a two-byte UTF-8
    // letter, so letters outside ASCII are refused as well.
    const std::pair<std::string, const char*> refused[] = {
        {"", "is empty"},
        {std::string(41, 'a'), "41 characters"},
        {"1level", "start with a letter"},
        {"_level", "start with a letter"},
        {"level done", "position 6"},
        {"level-done", "position 6"},
        {"Level\xc3\xa9", "position 6"},
    };
    for (const auto& [name, reason] : refused) {
        try {
            Analytics::LogEvent(name);
            // ADD_FAILURE records the failure without leaving the loop, so the other names are
            // still checked.
            ADD_FAILURE() << "accepted \"" << name << "\"";
        } catch (const AnalyticsError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
    // The accepted side of the limits: one letter, exactly 40 characters, and digits and
    // underscores after the first letter.
    for (const std::string& ok : {std::string("a"), std::string(40, 'z'), std::string("USER_HAS_COMPLETED_LEVEL12")})
        EXPECT_NO_THROW(Analytics::LogEvent(ok)) << ok;
    Analytics::Stop();
    // Three accepted names and three entries in both places: a refused name leaves nothing in
    // memory or in the file.
    EXPECT_EQ(Analytics::loggedEvents().size(), 3u);
    EXPECT_EQ(Events().size(), 3u);
}

TEST_F(AnalyticsTest, ANewSessionStartsWhenAnEventComesAfterTheTimeout) {
    // This test never calls Start: sessions are tracked without an output directory.
    Analytics::SetSessionTimeoutDuration(30min);
    Analytics::LogEvent("a");
    const std::string first = Analytics::sessionId();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Two gaps of 29 minutes add up to 58, well past the timeout. The session survives because the
    // time counts from the latest event, not from the start of the session.
    Advance(29min);
    Analytics::LogEvent("b");
    Advance(29min);
    Analytics::LogEvent("c");
    EXPECT_EQ(Analytics::sessionId(), first) << "each gap was below the timeout";
    Advance(31min);
    Analytics::LogEvent("d");
    EXPECT_NE(Analytics::sessionId(), first);
}

TEST_F(AnalyticsTest, CollectionSwitchedOffDropsEventsAndTheBuildSettingWinsForTheRun) {
    Analytics::Start(dir.string());
    EXPECT_TRUE(Analytics::collectionEnabled()) << "on by default";
    // Events logged while collection is off are lost, not held back: switching it on again must
    // not bring "Dropped" to the file.
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::LogEvent("Dropped");
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("Kept");
    Analytics::Stop();
    EXPECT_EQ(Analytics::loggedEvents(), std::vector<std::string>{"Kept"});
    EXPECT_EQ(Events().size(), 1u);

    Analytics::Reset();
    // Removes the first run's file, so that its absence at the end proves the second run wrote
    // nothing.
    fs::remove(dir / "analytics.jsonl");
    // Declared before Start. From then on the setting outranks the call that switches collection
    // on.
    ty::Settings::Declare("analytics", std::string("off"));
    Analytics::Start(dir.string());
    Analytics::SetAnalyticsCollectionEnabled(true);  // as the game's start-up does
    EXPECT_FALSE(Analytics::collectionEnabled());
    Analytics::LogEvent("Kept");
    Analytics::Stop();
    EXPECT_TRUE(Analytics::loggedEvents().empty());
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, TheDependencyCheckEndsBeforeItReturnsWithAvailableOrTheScriptedStatus) {
    for (auto expected : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        // The first round scripts nothing and so checks the default answer; the second checks that
        // a scripted status is passed on.
        if (expected != DependencyStatus::Available) Analytics::ScriptDependencyStatus(expected);
        // Answered on the service thread while the call waits: a continuation for the main thread
        // then lands in a known frame.
        auto task = Analytics::CheckAndFixDependenciesAsync();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result(), expected);
    }
    // Round trip of each status through its name. The loop relies on the values running from 0
    // without gaps up to UnavailableOther; a status with a higher value would not be covered.
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        DependencyStatus parsed;
        const auto s = static_cast<DependencyStatus>(i);
        ASSERT_TRUE(ty::analytics::ParseStatus(ty::analytics::StatusName(s), parsed));
        EXPECT_EQ(parsed, s);
    }
    DependencyStatus parsed;
    EXPECT_EQ(ty::analytics::StatusName(DependencyStatus::UnavailableMissing), "UnavailableMissing");
    // Names are matched with their case, so the lower-case form is refused.
    EXPECT_FALSE(ty::analytics::ParseStatus("available", parsed));
}

// ---- upload ----

// An OTLP/HTTP logs collector on loopback; answers with `answers` in turn, then 200.
class AnalyticsUploadTest : public AnalyticsTest {
protected:
    struct Received {
        std::chrono::steady_clock::time_point at;
        std::string contentType;
        json body;
    };
    // Guards `received` and `answers`, which the collector's handler uses on the server's threads.
    std::mutex mutex;
    std::vector<Received> received;
    std::vector<std::pair<int, std::string>> answers;  // status, Retry-After ("" for none)
    // Declared last and so destroyed first: its destructor joins the server thread while the mutex
    // and the vectors the handler uses still exist. The base TearDown runs earlier still, so
    // Analytics is reset with the collector up.
    ty::test::LoopbackServer collector;

    void SetUp() override {
        AnalyticsTest::SetUp();
        // The base SetUp had to run first, because it declares analytics_url too and would
        // overwrite the collector's address. The route is added before the server starts.
        collector.http.Post("/v1/logs", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            // Parsing without exceptions gives a discarded value for a bad body, so the handler
            // does not throw and the test can report it through is_object.
            received.push_back({std::chrono::steady_clock::now(), req.get_header_value("Content-Type"),
                                json::parse(req.body, nullptr, false)});
            res.status = 200;
            if (!answers.empty()) {
                res.status = answers.front().first;
                if (!answers.front().second.empty()) res.set_header("Retry-After", answers.front().second);
                // Each scripted answer serves one request. Once they are used up, the 200 set
                // above stands.
                answers.erase(answers.begin());
            }
            res.set_content("{}", "application/json");
        });
        collector.Start();
        // The address can be built only after Start, which picks the port.
        ty::Settings::Declare("analytics_url", collector.Url("/v1/logs"));
        // Short times keep the tests quick, and a batch of three lets a test fill one exactly.
        ty::analytics::UploadPolicy policy;
        policy.batchSize = 3;
        policy.interval = 50ms;
        policy.firstBackoff = 100ms;
        Analytics::SetUploadPolicy(policy);
    }
    // Takes the mutex itself, so it must not be called by a test that already holds the lock.
    size_t ReceivedCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return received.size();
    }
    // Reads the first resource and the first scope only, and expects both to be there.
    static std::vector<std::string> Names(const json& body) {
        std::vector<std::string> names;
        for (const auto& r : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"])
            names.push_back(r["body"]["stringValue"]);
        return names;
    }
};

TEST_F(AnalyticsUploadTest, BatchesArePostedAsOtlpJsonLogs) {
    Analytics::Start(dir.string());
    Analytics::SetUserId("uber_user_510");
    for (const char* name : {"MainMenuPanel", "Store", "ExitPanel"}) Analytics::LogEvent(name);
    // The collector counts a request before the client has handled the answer. Waiting for the
    // upload to end as well keeps the queue check below from running too early.
    ASSERT_TRUE(PumpUntil([&] { return ReceivedCount() == 1 && !Analytics::uploadInFlight(); }));
    Analytics::Stop();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(received[0].contentType, "application/json");
    const json& body = received[0].body;
    // Fatal, because the lookups that follow need an object.
    ASSERT_TRUE(body.is_object()) << "not JSON";
    ASSERT_EQ(body["resourceLogs"].size(), 1u);
    const json& resource = body["resourceLogs"][0]["resource"];
    EXPECT_NE(std::find(resource["attributes"].begin(), resource["attributes"].end(),
                        json::parse(R"({"key":"service.name","value":{"stringValue":"truckyard"}})")),
              resource["attributes"].end());
    const json& records = body["resourceLogs"][0]["scopeLogs"][0]["logRecords"];
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Names(body), (std::vector<std::string>{"MainMenuPanel", "Store", "ExitPanel"}));
    // The clock does not move in this test, so all three records carry the same time. OTLP's JSON
    // form writes 64-bit integers as strings, hence the comparison with text.
    const std::string nanos = std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count());
    for (const auto& r : records) {
        EXPECT_EQ(r["timeUnixNano"], nanos) << "a decimal string";
        // Turns the list of key/value pairs into an object, so the checks do not depend on their
        // order.
        json attrs = json::object();
        for (const auto& a : r["attributes"]) attrs[a["key"].get<std::string>()] = a["value"]["stringValue"];
        EXPECT_EQ(attrs["user.id"], "uber_user_510");
        EXPECT_EQ(attrs["session.id"], Analytics::sessionId());
    }
    EXPECT_TRUE(ReadLines(dir / "analytics-queue.jsonl").empty()) << "sent events leave the queue";
}

TEST_F(AnalyticsUploadTest, A503WithRetryAfterIsRetriedAfterThatDelayWithTheSameBatch) {
    // Set before Start, when no request can be running, so no lock is needed. The second request
    // finds the list empty and gets 200.
    answers = {{503, "1"}};
    Analytics::Start(dir.string());
    for (const char* name : {"a", "b", "c"}) Analytics::LogEvent(name);
    ASSERT_TRUE(PumpUntil([&] { return ReceivedCount() == 2 && !Analytics::uploadInFlight(); }, 5s));
    Analytics::Stop();
    std::lock_guard<std::mutex> lock(mutex);
    // Retry-After asks for 1 s. The 900 ms bound leaves some slack for timing yet stays far above
    // the backoff.
    EXPECT_GE(received[1].at - received[0].at, 900ms) << "the backoff would have been 100 ms";
    EXPECT_EQ(Names(received[0].body), Names(received[1].body));
    EXPECT_TRUE(LogHas("warning: analytics: upload failed (HTTP 503)"));
}

TEST_F(AnalyticsUploadTest, EventsQueuedWhileTheCollectorIsDownAreBoundedOnDiskAndSentNextRun) {
    // A batch size above the queue's capacity lets the whole backlog go out in one request in the
    // second run.
    ty::analytics::UploadPolicy policy;
    policy.batchSize = 100;
    policy.interval = 20ms;
    policy.queueCapacity = 5;
    Analytics::SetUploadPolicy(policy);
    const std::string url = collector.Url("/v1/logs");
    ty::Settings::Declare("analytics_url", "http://127.0.0.1:" + std::to_string(ty::test::ClosedPort()) + "/v1/logs");
    Analytics::Start(dir.string());
    for (int i = 0; i < 8; ++i) Analytics::LogEvent("e" + std::to_string(i));
    Analytics::Stop(50ms);
    // Eight events into five places: the oldest three, e0 to e2, are dropped, as the names sent
    // later confirm.
    EXPECT_EQ(ReadLines(dir / "analytics-queue.jsonl").size(), 5u);
    EXPECT_TRUE(LogHas("warning: analytics: 3 events were dropped from the full upload queue"));
    EXPECT_EQ(ReadLines(dir / "analytics.jsonl").size(), 8u) << "the local file keeps every event";

    ty::Settings::Declare("analytics_url", url);
    Analytics::Start(dir.string());
    ASSERT_TRUE(PumpUntil([&] { return ReceivedCount() == 1 && !Analytics::uploadInFlight(); }));
    Analytics::Stop();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(Names(received[0].body), (std::vector<std::string>{"e3", "e4", "e5", "e6", "e7"}));
    EXPECT_TRUE(ReadLines(dir / "analytics-queue.jsonl").empty());
}

TEST(UploadQueue, UnreadableLinesOfTheFileAreSkippedAndCounted) {
    const fs::path p = fs::temp_directory_path() / ("ty-queue-" + std::to_string(::getpid()) + ".jsonl");
    {
        // The inner scope closes the stream, so the lines are on disk before Open reads them.
        std::ofstream out(p);
        out << R"({"t":"1","name":"a","session":"s"})" << "\n"
            << "not json\n"
            << R"({"t":"x","name":"b","session":"s"})" << "\n"
            << R"({"t":"2","name":"c","session":"s","user_id":"u"})" << "\n";
    }
    ty::analytics::UploadQueue q;
    q.Open(p.string());
    EXPECT_EQ(q.size(), 2u);
    // The second line is not JSON, and the third is JSON but its "t" is not a number.
    EXPECT_EQ(q.unreadableLines(), 2u);
    std::uint64_t through = 0;
    auto front = q.Front(10, through);
    ASSERT_EQ(front.size(), 2u);
    EXPECT_EQ(front[1].userId, "u");
    // Front reports in `through` how far its entries reach. Popping through one less removes the
    // first entry and keeps the last.
    q.PopThrough(through - 1);
    ASSERT_TRUE(q.Persist());
    // Persist drops the unreadable lines along with the popped entry. The keys come out in
    // alphabetical order, since nlohmann's default object is sorted.
    EXPECT_EQ(ReadLines(p), std::vector<std::string>{R"({"name":"c","session":"s","t":"2","user_id":"u"})"});
    fs::remove(p);
}

// A queue file whose last line lost its newline (a write cut short) is rewritten, not appended
// to: the next event must not run into it.
TEST(UploadQueue, AFileWithoutItsFinalNewlineIsNotAppendedTo) {
    const fs::path p = fs::temp_directory_path() / ("ty-queue-nl-" + std::to_string(::getpid()) + ".jsonl");
    {
        std::ofstream out(p);
        out << R"({"t":"1","name":"a","session":"s"})";
    }
    ty::analytics::UploadQueue q;
    q.Open(p.string());
    ASSERT_EQ(q.size(), 1u);
    q.Push({2, "b", "s", ""});
    ASSERT_TRUE(q.Persist());
    // A second queue reads the file back. Had "b" been appended straight after "a", both would
    // share one line that does not parse.
    ty::analytics::UploadQueue again;
    again.Open(p.string());
    EXPECT_EQ(again.size(), 2u);
    EXPECT_EQ(again.unreadableLines(), 0u);
    fs::remove(p);
}

// The queue file is read in bounds: a FIFO, a device or an oversize file is not read (nor waited
// on) and is replaced by the queue's own file at the next write.
TEST(UploadQueue, AFileThatCannotBeReadInBoundsIsLeftUnreadAndReplaced) {
    const fs::path dir = fs::temp_directory_path() / ("ty-queue-bad-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // `name` doubles as the file name, `make` puts the obstacle in place and `error` is a part of
    // the expected message.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* error;
    };
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so a plain read would hang on either.
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"oversize",
         [](const fs::path& p) {
             // The lines are valid in themselves, so size is the only ground for refusal. The loop
             // stops once the bytes written exceed the limit.
             std::ofstream out(p);
             const std::string line = std::string(R"({"t":"1","name":"a","session":"s"})") + "\n";
             for (size_t n = 0; n <= ty::analytics::UploadQueue::kMaxFileBytes; n += line.size()) out << line;
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir / c.name;
        c.make(p);
        ty::analytics::UploadQueue q;
        q.Open(p.string());
        EXPECT_EQ(q.size(), 0u);
        EXPECT_NE(q.openError().find(c.error), std::string::npos) << q.openError();
        q.Push({2, "b", "s", ""});
        ASSERT_TRUE(q.Persist());
        // symlink_status does not follow links, so the link to /dev/zero must itself have been
        // replaced, not written through.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p)));
        EXPECT_EQ(ReadLines(p).size(), 1u);
    }
    fs::remove_all(dir);
}

// Event names are kept in memory only where a test asks: a long session does not grow by them.
TEST_F(AnalyticsTest, EventNamesAreKeptOnlyWhereATestAsksForThem) {
    Analytics::Start(dir.string());
    Analytics::LogEvent("Kept");
    // Switching off in mid-run also forgets the name already kept, which is why the list is empty
    // below.
    Analytics::KeepLoggedNames(false);
    for (int i = 0; i < 100; ++i) Analytics::LogEvent("NotKept");
    EXPECT_TRUE(Analytics::loggedEvents().empty());
    Analytics::Stop();
    EXPECT_EQ(ReadLines(dir / "analytics.jsonl").size(), 101u) << "the events themselves are all sent";
}

}  // namespace
