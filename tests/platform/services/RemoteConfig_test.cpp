// Remote configuration against a real HTTP server on loopback: fetch, activation, ETags, refused
// documents, server faults, throttling, the offline default and scripted answers.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/WebRequest.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using ty::TaskEnd;
using ty::remote::FetchFailureReason;
using ty::remote::LastFetchStatus;
using ty::remote::RemoteConfig;
using ty::remote::ScriptedEnd;
using ty::test::PumpUntil;
using Values = RemoteConfig::Values;

// A configuration host whose answer the test changes between fetches.
class RemoteConfigTest : public ::testing::Test {
protected:
    // Guards the answer fields, ifNoneMatch and now, which the test thread changes while handlers
    // or the clock read them on other threads. It is not recursive, so Serve and Advance must be
    // called without it.
    std::mutex mutex;
    int status = 200;
    std::string body = R"({"MainMenu":"false","GameWin":"false"})";
    std::string etag;                         // sent when not empty; a matching If-None-Match gets 304
    std::vector<std::pair<std::string, std::string>> extraHeaders;
    std::vector<std::string> ifNoneMatch;     // what each request carried
    // Atomic because the tests read it without taking the mutex.
    std::atomic<int> hits{0};
    // Declared after the state its handlers use, so it is destroyed first: its destructor joins
    // the server thread while the mutex and the answer fields still exist.
    ty::test::LoopbackServer server;
    // Test time stands still except when Advance moves it, so end times can be compared exactly.
    // The start is far from the epoch, which leaves room for subtracting from it.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + 500000h;
    const std::thread::id mainThread = std::this_thread::get_id();

    void SetUp() override {
        // RemoteConfig is used through static calls, so what an earlier test left must go before
        // this one begins.
        RemoteConfig::Reset();
        RemoteConfig::SetClock([this] {
            std::lock_guard<std::mutex> lock(mutex);
            return now;
        });
        // Runs on a server thread. Both routes are added before Start, as LoopbackServer requires.
        server.http.Get("/config.json", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            std::lock_guard<std::mutex> lock(mutex);
            // Recorded for a request without the header too, so the entries line up with the
            // requests in order.
            ifNoneMatch.push_back(req.get_header_value("If-None-Match"));
            for (auto& [k, v] : extraHeaders) res.set_header(k, v);
            if (!etag.empty()) res.set_header("ETag", etag);
            // Checked before status and body are used: while the tag matches, whatever Serve has
            // set is not sent.
            if (!etag.empty() && req.get_header_value("If-None-Match") == etag) {
                res.status = 304;
                return;
            }
            res.status = status;
            res.set_content(body, "application/json");
        });
        // Sleeps far longer than the 100 ms that the shutdown test allows, so its request is still
        // open when the network closes.
        server.http.Get("/slow.json", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("{}", "application/json");
        });
        server.Start();
        // Must follow Start, which picks the port; before it Url would give port 0.
        ty::Settings::Declare("remote_config_url", server.Url("/config.json"));
        // The served document turns two of these to "false" and leaves out Store, so a test can
        // tell a fetched value from a default.
        RemoteConfig::SetDefaults({{"MainMenu", "true"}, {"GameWin", "true"}, {"Store", "true"}});
    }
    void TearDown() override {
        RemoteConfig::Reset();
        // The clock captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        RemoteConfig::SetClock({});
        ty::Settings::Reset();
    }
    void Serve(int s, std::string b) {
        std::lock_guard<std::mutex> lock(mutex);
        status = s;
        body = std::move(b);
    }
    void Advance(std::chrono::seconds d) {
        std::lock_guard<std::mutex> lock(mutex);
        now += d;
    }
    // Asks with an expiration of 0s so that a cached document doesn't stand in for the request.
    // The wait has to pump, since a network answer comes through the main-thread queue. On a
    // timeout the check fails but the unfinished task is still returned.
    ty::Task<bool> Fetch() {
        auto task = RemoteConfig::FetchAsync(0s);
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); })) << "fetch did not end";
        return task;
    }
    // A scripted fetch is answered on the service thread while the call waits, so it has ended
    // when the call returns and a continuation for the main thread lands in a known frame.
    // Starts a network fetch and reports whether it ended off the main thread (its answer comes
    // through the main-thread queue, so the continuation is attached before it can end).
    ty::Task<bool> FetchNotingThread(std::atomic<bool>& offMain) {
        auto task = RemoteConfig::FetchAsync(0s);
        // Shared with the continuation, which may still run after a timed-out wait has left this
        // function. The caller's offMain is held by reference and has to live as long as the
        // continuation can run.
        auto ran = std::make_shared<std::atomic<bool>>(false);
        task.ContinueWith([&offMain, ran, this](const ty::Task<bool>&) {
            // Set before ran, so once the pump sees ran the caller can read the final answer.
            offMain = std::this_thread::get_id() != mainThread;
            *ran = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return ran->load(); })) << "fetch did not end";
        return task;
    }
    // Doesn't pump: draining the queue here would run main-thread work early and hide a fetch that
    // ended late.
    ty::Task<bool> FetchEndedOnReturn() {
        auto task = RemoteConfig::FetchAsync(0s);
        EXPECT_TRUE(task.IsCompleted()) << "a scripted fetch ends before the call returns";
        return task;
    }
    // The reason is compared for failures only; callers expecting Success or Pending pass {} as a
    // filler.
    void ExpectInfo(LastFetchStatus s, FetchFailureReason r) {
        auto info = RemoteConfig::Info();
        EXPECT_EQ(info.lastFetchStatus, s);
        if (s == LastFetchStatus::Failure) {
            EXPECT_EQ(info.lastFetchFailureReason, r);
        }
    }
    // A good document fetched and activated, as the game starts.
    void FetchAndActivateGood() {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The fetch counts
        // as one hit and takes one place in the throttling window.
        auto task = Fetch();
        ASSERT_EQ(task.end(), TaskEnd::Completed) << task.Error();
        ASSERT_TRUE(RemoteConfig::ActivateFetched());
        ASSERT_EQ(RemoteConfig::GetValue("MainMenu"), "false");
    }
};

TEST_F(RemoteConfigTest, AGoodDocumentIsFetchedThenActivatedAndUndefinedNamesKeepTheirDefaults) {
    std::atomic<bool> offMain{false};
    auto task = FetchNotingThread(offMain);
    EXPECT_EQ(task.end(), TaskEnd::Completed) << task.Error();
    EXPECT_TRUE(offMain) << "a fetch ends on the service thread";
    ExpectInfo(LastFetchStatus::Success, {});
    // Fetched is not active until activated.
    EXPECT_EQ(RemoteConfig::GetValue("MainMenu"), "true");
    // The result tells whether new values became active, not whether any are active: the second
    // call returns false although the document stays in force.
    EXPECT_TRUE(RemoteConfig::ActivateFetched());
    EXPECT_FALSE(RemoteConfig::ActivateFetched()) << "nothing new the second time";
    EXPECT_EQ(RemoteConfig::GetValue("MainMenu"), "false");
    EXPECT_EQ(RemoteConfig::GetValue("Store"), "true");
    // A name found in neither the document nor the defaults reads as an empty string, not as an
    // error.
    EXPECT_EQ(RemoteConfig::GetValue("FbBanner"), "");
}

TEST_F(RemoteConfigTest, AnUnchangedDocumentIsValidatedByItsETagAndKeepsItsValues) {
    {
        // The scope ends before the fetch because the handler needs the same mutex to answer;
        // holding it while pumping would stall the fetch until the timeout.
        std::lock_guard<std::mutex> lock(mutex);
        etag = "\"v1\"";
    }
    FetchAndActivateGood();
    auto task = Fetch();
    EXPECT_EQ(task.end(), TaskEnd::Completed) << task.Error();
    ExpectInfo(LastFetchStatus::Success, {});
    // A 304 counts as a successful fetch but brings no new document, so there is nothing to
    // activate.
    EXPECT_FALSE(RemoteConfig::ActivateFetched());
    EXPECT_EQ(RemoteConfig::GetValue("MainMenu"), "false");
    std::lock_guard<std::mutex> lock(mutex);
    // The first request had no tag to offer; the second sends back the tag exactly as received,
    // quotes included.
    EXPECT_EQ(ifNoneMatch, (std::vector<std::string>{"", "\"v1\""}));
}

TEST_F(RemoteConfigTest, ACachedDocumentYoungerThanTheExpirationIsReusedWithoutARequest) {
    FetchAndActivateGood();
    Advance(30s);
    // Calls FetchAsync directly because Fetch asks with 0s. The document is 30 s old here, under
    // the limit of 60 s, so the hit count stays at 1.
    auto task = RemoteConfig::FetchAsync(60s);
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.end(), TaskEnd::Completed);
    EXPECT_EQ(hits, 1);
    Advance(31s);
    // The age is now 30 + 31 = 61 s, past the limit, so a second request goes out.
    task = RemoteConfig::FetchAsync(60s);
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(hits, 2);
}

TEST_F(RemoteConfigTest, ARefusedDocumentFaultsActivatesNothingAndKeepsThePreviousValues) {
    const std::pair<std::string, std::string> cases[] = {
        {R"(["MainMenu","true"])", "an array"},
        {R"({"MainMenu":1})", "is a number"},
        {R"({"MainMenu":)", "not valid JSON"},
        {"{\"MainMenu\":\"tr\xfe\"}", "UTF-8"},
        {"{\"pad\":\"" + std::string(10u << 20, 'x') + "\"}", ""},  // 10 MiB: refused by the byte cap
    };
    // Puts "false" in force first, so the checks below can tell kept values from a fall back to
    // the default "true".
    FetchAndActivateGood();
    for (const auto& [doc, reason] : cases) {
        SCOPED_TRACE(reason);
        Serve(200, doc);
        // Drops the warnings of earlier cases, so that one of them can't satisfy the search below.
        ty::Log::ClearCapture();
        auto task = Fetch();
        EXPECT_EQ(task.end(), TaskEnd::Faulted);
        ExpectInfo(LastFetchStatus::Failure, FetchFailureReason::Error);
        EXPECT_FALSE(RemoteConfig::ActivateFetched());
        EXPECT_EQ(RemoteConfig::GetValue("MainMenu"), "false");
        bool warned = false;
        for (const auto& line : ty::Log::Captured())
            warned |= line.text.find("warning: remote config: ") == 0 && line.text.find(reason) != std::string::npos;
        EXPECT_TRUE(warned) << "a warning names the reason: " << task.Error();
        // Without this step the fifth case would be the sixth fetch in one window and would end as
        // Throttled instead of Error.
        Advance(60s);  // out of the throttling window
    }
    // A good document afterwards is taken again.
    Serve(200, R"({"MainMenu":"maybe"})");
    EXPECT_EQ(Fetch().end(), TaskEnd::Completed);
    EXPECT_TRUE(RemoteConfig::ActivateFetched());
    EXPECT_EQ(RemoteConfig::GetValue("MainMenu"), "maybe");
    // GameWin was "false" in the first document and is missing from this one, so it returns to its
    // default instead of keeping the old value.
    EXPECT_EQ(RemoteConfig::GetValue("GameWin"), "true") << "the new document replaces the old one whole";
}

TEST_F(RemoteConfigTest, AServerErrorOrARefusedConnectionFaultsAndKeepsValues) {
    FetchAndActivateGood();
    Serve(500, "oops");
    auto task = Fetch();
    EXPECT_EQ(task.end(), TaskEnd::Faulted);
    EXPECT_NE(task.Error().find("HTTP 500"), std::string::npos) << task.Error();
    ExpectInfo(LastFetchStatus::Failure, FetchFailureReason::Error);

    // The changed setting applies to the next fetch, so the same test can go from a server that
    // answers badly to a port where nothing listens.
    ty::Settings::Declare("remote_config_url", "http://127.0.0.1:" + std::to_string(ty::test::ClosedPort()) + "/c.json");
    task = Fetch();
    EXPECT_EQ(task.end(), TaskEnd::Faulted);
    ExpectInfo(LastFetchStatus::Failure, FetchFailureReason::Error);
    EXPECT_FALSE(RemoteConfig::ActivateFetched());
    EXPECT_EQ(RemoteConfig::GetValue("MainMenu"), "false");
}

TEST_F(RemoteConfigTest, TheSixthFetchWithinAMinuteIsThrottledWithoutARequest) {
    // The fetches are made at 0, 1, 2, 3 and 4 s, and the clock then stands at 5 s.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Fetch().end(), TaskEnd::Completed) << i;
        Advance(1s);
    }
    // Steps back over the five advances to the time of the first fetch, whose place is the first
    // to come free.
    const auto firstAt = now - 5s;
    auto task = Fetch();
    EXPECT_EQ(task.end(), TaskEnd::Faulted);
    ExpectInfo(LastFetchStatus::Failure, FetchFailureReason::Throttled);
    EXPECT_EQ(RemoteConfig::Info().throttledEndTime, firstAt + 60s);
    // The refused fetch never reached the server.
    EXPECT_EQ(hits, 5);
    // 5 + 55 = 60 s after the first fetch, which is exactly the announced end, so a fetch at that
    // instant is already allowed.
    Advance(55s);  // the first fetch leaves the window
    EXPECT_EQ(Fetch().end(), TaskEnd::Completed);
    EXPECT_EQ(hits, 6);
}

TEST_F(RemoteConfigTest, AServer429ThrottlesForItsRetryAfterOrAMinute) {
    const std::pair<const char*, std::chrono::seconds> cases[] = {{"120", 120s}, {nullptr, 60s}};
    for (const auto& [header, wait] : cases) {
        SCOPED_TRACE(header ? header : "no Retry-After");
        {
            // Serve locks the same mutex, so this scope has to close before it is called.
            std::lock_guard<std::mutex> lock(mutex);
            extraHeaders.clear();
            if (header) extraHeaders.emplace_back("Retry-After", header);
        }
        Serve(429, "slow down");
        const int before = hits;
        // Taken before the fetch; the clock doesn't move while it runs, so the end time must equal
        // at + wait to the tick.
        const auto at = now;
        auto task = Fetch();
        EXPECT_EQ(task.end(), TaskEnd::Faulted);
        ExpectInfo(LastFetchStatus::Failure, FetchFailureReason::Throttled);
        EXPECT_EQ(RemoteConfig::Info().throttledEndTime, at + wait);
        // Until then, fetches are throttled here.
        Advance(wait - 1s);
        // One second before the end the fetch still faults, and the hit count shows that only the
        // one answered with 429 was sent.
        EXPECT_EQ(Fetch().end(), TaskEnd::Faulted);
        EXPECT_EQ(hits, before + 1);
        // Lands 60 s past the end of the throttle, so neither it nor the fetches already counted
        // affect the next case. For the 120 s case that is 119 + 61 = 180 s after the answer.
        Advance(61s);
    }
    Serve(200, R"({"MainMenu":"x"})");
    EXPECT_EQ(Fetch().end(), TaskEnd::Completed);
}

TEST_F(RemoteConfigTest, AnEmptyUrlFaultsAtOnceAndTheDefaultsStay) {
    ty::Settings::Declare("remote_config_url", std::string());
    // Fetch would pump and so hide a late end; the plain call shows that the task has already
    // faulted on return.
    auto task = RemoteConfig::FetchAsync(0s);
    EXPECT_EQ(task.end(), TaskEnd::Faulted) << "ended before FetchAsync returned";
    ExpectInfo(LastFetchStatus::Failure, FetchFailureReason::Error);
    EXPECT_EQ(RemoteConfig::GetValue("MainMenu"), "true");
    EXPECT_EQ(hits, 0);
}

TEST_F(RemoteConfigTest, ScriptedFetchesEndAsScriptedOnTheServiceThreadWithoutARequest) {
    RemoteConfig::ScriptValues({{"MainMenu", "scripted"}});
    // True while a script waits to be used. ScriptValues alone arms a successful fetch, which the
    // first case below uses up.
    EXPECT_TRUE(RemoteConfig::scripted());
    struct Case {
        ScriptedEnd end;
        TaskEnd task;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    // The task's end and the recorded status are separate: a cancelled task is recorded as a
    // Failure with reason Invalid, and a Pending script completes its task while the status stays
    // Pending.
    const Case cases[] = {
        {ScriptedEnd::Success, TaskEnd::Completed, LastFetchStatus::Success, {}},
        {ScriptedEnd::Error, TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
        {ScriptedEnd::Throttled, TaskEnd::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled},
        {ScriptedEnd::Cancelled, TaskEnd::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Invalid},
        {ScriptedEnd::Pending, TaskEnd::Completed, LastFetchStatus::Pending, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The first case runs on the script set by ScriptValues. The 90 shows up as seconds in the
        // throttled case, whose end time is checked after the loop.
        if (i > 0) RemoteConfig::ScriptNext(c.end, 90);
        auto task = FetchEndedOnReturn();
        EXPECT_EQ(task.end(), c.task);
        ExpectInfo(c.status, c.reason);
        EXPECT_FALSE(RemoteConfig::scripted()) << "a script answers one fetch";
    }
    // The clock hasn't moved during the loop, and the cancelled and pending ends that followed
    // left the throttle's end time as it was.
    EXPECT_EQ(RemoteConfig::Info().throttledEndTime, now + 90s);
    // The values fetched in the first case are still waiting: the four later ends did not discard
    // them.
    EXPECT_TRUE(RemoteConfig::ActivateFetched());
    EXPECT_EQ(RemoteConfig::GetValue("MainMenu"), "scripted");
    // A scripted success without new values answers with the last scripted document.
    RemoteConfig::Reset();
    RemoteConfig::ScriptValues({{"Store", "off"}});
    ASSERT_EQ(Fetch().end(), TaskEnd::Completed);
    RemoteConfig::ScriptNext(ScriptedEnd::Success);
    ASSERT_EQ(Fetch().end(), TaskEnd::Completed);
    RemoteConfig::ActivateFetched();
    EXPECT_EQ(RemoteConfig::GetValue("Store"), "off");
    // The URL still points at the running server, so a real request would have been counted.
    EXPECT_EQ(hits, 0);
}

TEST_F(RemoteConfigTest, AMainThreadContinuationOfAScriptedFetchRunsInTheNextFrame) {
    RemoteConfig::ScriptNext(ScriptedEnd::Error);
    auto task = RemoteConfig::FetchAsync(0s);
    EXPECT_EQ(task.end(), TaskEnd::Faulted);
    std::atomic<bool> handled{false};
    task.ContinueWithOnMainThread([&](const ty::Task<bool>&) { handled = true; });
    // The task had ended before the continuation was attached, yet it is queued and not run inside
    // the call.
    EXPECT_FALSE(handled);
    ty::MainThreadQueue::Drain();  // the next frame
    EXPECT_TRUE(handled);
}

TEST_F(RemoteConfigTest, AContinuationOnTheServiceThreadMayFetchAgain) {
    // The server's answer ends the first fetch on the service thread; its continuation fetches
    // twice more there: a scripted fetch (answered on that same thread, not waited for) and a
    // real one (its request started on the main thread).
    std::atomic<bool> offMain{false}, scriptedEnded{false}, realDone{false};
    // Attached before anything is pumped, so the fetch can't have ended yet and the continuation
    // runs where the answer is handled, not on this thread.
    RemoteConfig::FetchAsync(0s).ContinueWith([&](const ty::Task<bool>&) {
        offMain = std::this_thread::get_id() != mainThread;
        RemoteConfig::ScriptNext(ScriptedEnd::Error);
        // Read straight after the call, with no wait: this is the thread that answers scripted
        // fetches, so waiting for it here would never end.
        scriptedEnded = RemoteConfig::FetchAsync(0s).IsFaulted();
        RemoteConfig::FetchAsync(0s).ContinueWith([&](const ty::Task<bool>& t) { realDone = t.end() == TaskEnd::Completed; });
    });
    // The pump is needed for the inner real fetch too, as its request starts on the main thread.
    // realDone is set last, so the other flags are final by then.
    ASSERT_TRUE(PumpUntil([&] { return realDone.load(); }));
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(scriptedEnded);
    // The first fetch and the inner real one; the scripted one sends nothing.
    EXPECT_EQ(hits, 2);
}

TEST_F(RemoteConfigTest, AFetchAskedForWhileOneIsUnderWayEndsWithIt) {
    auto first = RemoteConfig::FetchAsync(0s);
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
    // Nothing has been drained since the first call, so that fetch is sure to be under way still.
    auto second = RemoteConfig::FetchAsync(0s);
    ASSERT_TRUE(PumpUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_EQ(second.end(), TaskEnd::Completed);
    // Both tasks end from one request, even though the second call also asked with 0s.
    EXPECT_EQ(hits, 1);
}

TEST_F(RemoteConfigTest, AFetchInFlightWhenTheNetworkShutsDownIsCancelled) {
    FetchAndActivateGood();
    ty::Settings::Declare("remote_config_url", server.Url("/slow.json"));
    auto task = RemoteConfig::FetchAsync(0s);
    // Shutting down before the request is open would test something else, so wait until it is
    // counted as in flight.
    ASSERT_TRUE(PumpUntil([&] { return ty::net::WebRequest::InFlight() > 0; }));
    ty::net::WebRequest::Shutdown(std::chrono::milliseconds(100));
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    // The shutdown outlasts this test's fixture, so the network is opened again for the tests that
    // follow.
    ty::net::WebRequest::ReopenForTests();
    EXPECT_EQ(task.end(), TaskEnd::Cancelled);
    ExpectInfo(LastFetchStatus::Failure, FetchFailureReason::Invalid);
    // Cancelling leaves the activated document in force.
    EXPECT_EQ(RemoteConfig::GetValue("MainMenu"), "false");
}

// The expected text is fixed, so it holds only if the formatting ignores the time zone of the
// machine running the test.
TEST(RemoteConfigTime, TimeTextIsUtcToTheSecond) {
    const auto t = std::chrono::system_clock::from_time_t(1798083084);  // 2026-12-24 03:31:24 UTC
    EXPECT_EQ(RemoteConfig::TimeText(t), "2026-12-24 03:31:24 UTC");
}

}  // namespace
