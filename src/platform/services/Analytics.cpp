// Analytics: the event check, sessions, the JSON-lines sink and the OTLP upload.
//
// Sections: state; event names and sessions; the API. LogEvent formats one line and hands it to
// buffers; the service thread writes the sink and the upload queue to disk every 200 ms (a crash
// loses at most that much) and starts uploads.
#include "platform/services/Analytics.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Settings.h"
#include "platform/net/WebRequest.h"
#include "platform/services/AnalyticsUploader.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/services/ServiceThread.h"
#include "platform/services/UploadQueue.h"

namespace ty::analytics {

namespace {

using SysClock = std::chrono::system_clock;

// 1,048,576 bytes, the rotation size handed to the event file when it opens.
constexpr size_t kRotateBytes = 1u << 20;
constexpr auto kFlushPeriod = std::chrono::milliseconds(200);

// ---- state ----

struct State {
    // Set by the game and left alone by Start; events are recorded while this is true and
    // offForRun is false.
    bool collectionSwitch = true;
    bool offForRun = false;  // build setting "analytics" = "off"
    std::map<std::string, std::string> userProperties;
    std::string userId;
    std::string userJson;  // the line's user fields, kept formatted between changes
    std::chrono::milliseconds minimumSession{10000};
    std::chrono::milliseconds sessionTimeout{30 * 60 * 1000};
    std::string session;
    // Empty until the first recorded event, so a session id handed out earlier is not timed out.
    std::optional<SysClock::time_point> lastEventAt;
    bool keepLogged = false;
    std::vector<std::string> logged;
    std::optional<DependencyStatus> scriptedDeps;
    Analytics::Clock clock;
    UploadPolicy policy;

    bool started = false;
    JsonLinesFile sink;
    std::shared_ptr<UploadQueue> queue;
    std::shared_ptr<AnalyticsUploader> uploader;
    ServiceThread worker;  // writes files and starts uploads; last: stopped before the rest goes
};

// Built on first use, so calls made before Start can already store settings here.
State& S() {
    static State s;
    return s;
}

SysClock::time_point Now() { return S().clock ? S().clock() : SysClock::now(); }

// Builds a fragment without outer braces, which LogEvent pastes into its line. With nothing set it
// reads "user_id":null,"user_properties":{}. Call it after each change of the id or the
// properties, or lines carry the old ones.
void FormatUser(State& s) {
    using nlohmann::json;
    // Invalid UTF-8 in a user's text becomes the replacement character; the default handler would
    // throw from dump.
    const auto replace = json::error_handler_t::replace;
    s.userJson = "\"user_id\":" + (s.userId.empty() ? std::string("null") : json(s.userId).dump(-1, ' ', false, replace)) +
                 ",\"user_properties\":" + json(s.userProperties).dump(-1, ' ', false, replace);
}

// "2026-12-24T03:31:24.123Z"
void AppendIsoTime(std::string& out, SysClock::time_point t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    long frac = static_cast<long>(ms % 1000);
    // Division truncates towards zero, so times before 1970 leave a negative remainder. For -1 ms,
    // secs is 0 and frac is -1, which become -1 and 999: 23:59:59.999 on the day before.
    if (frac < 0) {
        frac += 1000;
        --secs;
    }
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    text[n++] = '.';
    text[n++] = static_cast<char>('0' + frac / 100);
    text[n++] = static_cast<char>('0' + frac / 10 % 10);
    text[n++] = static_cast<char>('0' + frac % 10);
    text[n++] = 'Z';
    out.append(text, n);
}

// The service thread's periodic work. It holds its own references: the main thread changes the
// state's members only while the thread is stopped.
std::function<void()> MakeTick(JsonLinesFile& sink, std::shared_ptr<UploadQueue> queue,
                               std::shared_ptr<AnalyticsUploader> uploader, size_t capacity) {
    // Shared because the lambda's own captures are const; it limits the full-queue warning to one
    // for each tick function made.
    auto reported = std::make_shared<bool>(false);
    return [&sink, queue, uploader, capacity, reported] {
        sink.Flush();
        // Without an upload address there is neither queue nor uploader; Start creates both
        // together, so this check also guards the uploader below.
        if (!queue) return;
        queue->Persist();
        if (!*reported && queue->dropped() > 0) {
            *reported = true;
            Log::Warning("analytics: the upload queue is full (" + std::to_string(capacity) +
                         " events); the oldest are dropped");
        }
        uploader->Tick();
    };
}

// ---- event names and sessions ----

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Why the service refuses `name`, or "" when it takes it.
std::string NameProblem(const std::string& name) {
    // Each result is the end of a sentence that LogEvent begins with the event name.
    if (name.empty()) return "is empty";
    if (name.size() > 40) return "is " + std::to_string(name.size()) + " characters long (at most 40)";
    if (!IsLetter(name[0])) return "does not start with a letter";
    // Positions in the message count from 1: "a-b" fails at i = 1 and reports position 2.
    for (size_t i = 1; i < name.size(); ++i)
        if (!IsLetter(name[i]) && !IsDigit(name[i]) && name[i] != '_')
            return "has a character other than a letter, digit or '_' at position " + std::to_string(i + 1);
    return {};
}

std::string NewSessionId() {
    static std::mt19937_64 rng{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::uint64_t v = rng();
    std::string id(16, '0');
    // Fills from the last digit backwards, four bits at a time, so small values keep their leading
    // zeros: 0x1f ends in "001f".
    for (int i = 15; i >= 0; --i, v >>= 4) id[static_cast<size_t>(i)] = hex[v & 15];
    return id;
}

// Starts a new session when there is none or the pause since the last event exceeds the timeout. A
// pause of exactly 30 minutes keeps the session under the default. The timeout runs from the
// latest event, not from the session's start.
void TouchSession(State& s, SysClock::time_point now) {
    if (s.session.empty() || (s.lastEventAt && now - *s.lastEventAt > s.sessionTimeout))
        s.session = NewSessionId();
    s.lastEventAt = now;
}

std::string SettingText(const char* name) {
    return Settings::Has(name) ? Settings::GetString(name) : std::string();
}

// Ends the file and upload work, on the main thread. The worker stops first because its tick uses
// the sink, queue and uploader handled below. A zero budget skips the final upload. It also works
// when nothing was started, as Reset needs.
void StopWork(State& s, std::chrono::milliseconds budget) {
    s.worker.SetTick(std::chrono::milliseconds(0), {});
    s.worker.Stop();
    s.sink.Close();
    if (s.uploader && budget.count() > 0) {
        // The steady clock keeps the wait independent of the event clock that SetClock replaces.
        const auto deadline = std::chrono::steady_clock::now() + budget;
        AnalyticsUploader::Batch batch;
        if (s.uploader->Prepare(true, batch)) s.uploader->Send(std::move(batch));
        // Results reach this (main) thread through its queue: pump it while the budget lasts.
        while (s.uploader->inFlight() && std::chrono::steady_clock::now() < deadline) {
            MainThreadQueue::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (s.uploader) s.uploader->Close();
    if (s.queue) {
        // Persisted after the wait above, so changes that upload results made to the queue reach
        // the disk too.
        s.queue->Persist();
        if (s.queue->dropped() > 0)
            Log::Warning("analytics: " + std::to_string(s.queue->dropped()) +
                         " events were dropped from the full upload queue");
    }
    s.uploader.reset();
    s.queue.reset();
    s.started = false;
}

}  // namespace

// ---- the API ----

std::string StatusName(DependencyStatus s) {
    // Indexed by the enum's value, so the order must match DependencyStatus. Values outside the
    // table read as "UnavailableOther".
    static const std::array<const char*, 8> names = {
        "Available",          "UnavailableDisabled",  "UnavailableInvalid",
        "UnavailableMissing", "UnavailablePermission", "UnavailableUpdating",
        "UnavailableUpdaterequired", "UnavailableOther"};
    const auto i = static_cast<size_t>(s);
    return i < names.size() ? names[i] : "UnavailableOther";
}

bool ParseStatus(const std::string& name, DependencyStatus& out) {
    // Tries each value through StatusName, so both directions share one table; this relies on
    // UnavailableOther being the last enumerator. On failure `out` is left untouched.
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        const auto s = static_cast<DependencyStatus>(i);
        if (StatusName(s) == name) {
            out = s;
            return true;
        }
    }
    return false;
}

// Opens the event file and, given an accepted address, the upload queue, then sets the worker
// ticking. Failures here are logged and the rest carries on: without a sink events can still be
// queued, and without a queue they are still written.
void Analytics::Start(const std::string& dataDir) {
    State& s = S();
    // A second Start closes the running work first, with no time for a last upload.
    if (s.started) StopWork(s, std::chrono::milliseconds(0));
    s.offForRun = SettingText("analytics") == "off";
    if (s.offForRun) return;
    s.started = true;
    const std::filesystem::path dir(dataDir);
    if (!s.sink.Open((dir / "analytics.jsonl").string(), kRotateBytes))
        Log::Warning("analytics: cannot open the event file: " + s.sink.error());
    const std::string url = SettingText("analytics_url");
    if (!url.empty()) {
        if (std::string why = net::WebRequest::CheckUrl(url); !why.empty()) {
            Log::Warning("analytics: analytics_url refused (" + why + "); events are not uploaded");
        } else {
            s.queue = std::make_shared<UploadQueue>(s.policy.queueCapacity);
            s.queue->Open((dir / "analytics-queue.jsonl").string());
            if (!s.queue->openError().empty())
                Log::Warning("analytics: the upload queue was not read (" + s.queue->openError() +
                             "); it starts empty");
            if (s.queue->unreadableLines() > 0)
                Log::Warning("analytics: skipped " + std::to_string(s.queue->unreadableLines()) +
                             " unreadable lines of the upload queue");
            s.uploader = std::make_shared<AnalyticsUploader>(url, s.queue, s.policy);
        }
    }
    // Comes last, since from here on the service thread uses the sink, queue and uploader.
    s.worker.SetTick(kFlushPeriod, MakeTick(s.sink, s.queue, s.uploader, s.policy.queueCapacity));
}

void Analytics::Stop(std::chrono::milliseconds budget) {
    State& s = S();
    if (s.started) StopWork(s, budget);
}

Task<DependencyStatus> Analytics::CheckAndFixDependenciesAsync() {
    State& s = S();
    Task<DependencyStatus> task;
    // Reports the scripted status if a test set one, else Available; no check of the system is
    // made.
    const DependencyStatus status = s.scriptedDeps.value_or(DependencyStatus::Available);
    // Ends on the service thread while the caller waits, so a continuation for the main thread
    // lands in a known frame (headless runs repeat exactly).
    ServiceThread::Shared().RunAndWait([task, status] { task.Complete(status); });
    return task;
}

void Analytics::ScriptDependencyStatus(DependencyStatus status) { S().scriptedDeps = status; }

// Affects later LogEvent calls; the worker keeps flushing and uploading what was already recorded.
void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { S().collectionSwitch = enabled; }

bool Analytics::collectionEnabled() { return S().collectionSwitch && !S().offForRun; }

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    State& s = S();
    s.userProperties[name] = value;
    FormatUser(s);
}

void Analytics::SetUserId(const std::string& id) {
    State& s = S();
    s.userId = id;
    FormatUser(s);
}

void Analytics::SetMinimumSessionDuration(std::chrono::milliseconds d) { S().minimumSession = d; }

void Analytics::SetSessionTimeoutDuration(std::chrono::milliseconds d) { S().sessionTimeout = d; }

// Records one event in up to three places: the kept names, the event file and the upload queue.
// The name is checked before the collection switch, so a bad name throws even while collection is
// off.
void Analytics::LogEvent(const std::string& name) {
    if (std::string problem = NameProblem(name); !problem.empty())
        throw AnalyticsError("analytics: event name \"" + name + "\" " + problem);
    State& s = S();
    if (!collectionEnabled()) return;
    // Read once, so the session check, the file line and the queued event agree on the time.
    const auto now = Now();
    TouchSession(s, now);
    if (s.keepLogged) s.logged.push_back(name);
    // Empty until a user id or property is set, and again after Reset.
    if (s.userJson.empty()) FormatUser(s);
    if (s.sink.isOpen()) {
        std::string line;
        // The fixed text, the 24-character time and the 16-digit session take 75 bytes, so 96
        // leaves room to spare.
        line.reserve(96 + name.size() + s.userJson.size());
        line += "{\"time\":\"";
        AppendIsoTime(line, now);
        line += "\",\"session\":\"";
        line += s.session;
        // Checked names and hex session ids need no escaping.
        line += "\",\"name\":\"";
        line += name;
        line += "\",";
        line += s.userJson;
        line += '}';
        s.sink.Append(line);
    }
    if (s.queue) {
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch());
        // The queued event carries the user id but not the user properties, which go to the file
        // line.
        s.queue->Push({nanos.count(), name, s.session, s.userId});
    }
}

// Creates an id if there is none, without counting as an event, so the first LogEvent keeps it.
// After a long pause it still returns the old id until the next event.
std::string Analytics::sessionId() {
    State& s = S();
    if (s.session.empty()) s.session = NewSessionId();
    return s.session;
}

void Analytics::KeepLoggedNames(bool keep) {
    State& s = S();
    s.keepLogged = keep;
    if (!keep) s.logged.clear();
}

// Refers to the live list, which grows with later events and is emptied by Reset or
// KeepLoggedNames(false); copy it to keep a snapshot.
const std::vector<std::string>& Analytics::loggedEvents() { return S().logged; }

// Work stops before the fields change, because the worker may be using the sink. The defaults
// repeat those in State, so change both together.
void Analytics::Reset() {
    State& s = S();
    StopWork(s, std::chrono::milliseconds(0));
    s.collectionSwitch = true;
    s.offForRun = false;
    s.userProperties.clear();
    s.userId.clear();
    s.userJson.clear();
    s.minimumSession = std::chrono::milliseconds(10000);
    s.sessionTimeout = std::chrono::milliseconds(30 * 60 * 1000);
    s.session.clear();
    s.lastEventAt.reset();
    s.keepLogged = false;
    s.logged.clear();
    s.scriptedDeps.reset();
    s.clock = {};
    s.policy = UploadPolicy{};
}

// Supplies event times and session pauses; an empty function restores the system clock.
void Analytics::SetClock(Clock now) { S().clock = std::move(now); }

// Stores the policy without rebuilding anything; Start reads it when it creates the queue and
// uploader, so call this first.
void Analytics::SetUploadPolicy(const UploadPolicy& policy) { S().policy = policy; }

bool Analytics::uploadInFlight() {
    State& s = S();
    return s.uploader && s.uploader->inFlight();
}

}  // namespace ty::analytics
