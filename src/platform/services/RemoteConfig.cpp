// Remote configuration over HTTP(S): defaults, fetch with cache, throttling and ETags, scripting.
// FetchAsync may be called from a continuation on the service thread too: the request itself is
// started on the main thread.
//
// Sections: state; ending a fetch; the request and its answer; scripted answers; the API.
// Every fetch that waits for an answer ends on the service thread, so a continuation attached
// with ContinueWith runs there, as it would with a hosted SDK.
#include "platform/services/RemoteConfig.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Settings.h"
#include "platform/net/WebRequest.h"
#include "platform/services/FetchThrottle.h"
#include "platform/services/WebAnswer.h"
#include "platform/services/ServiceThread.h"

namespace ty::remote {

namespace {

using SysClock = std::chrono::system_clock;
using Values = RemoteConfig::Values;

// Seconds of throttling a 429 without a usable Retry-After asks for.
constexpr std::chrono::seconds kDefaultRetryAfter{60};

// ---- state ----

struct State {
    std::mutex mutex;
    Values defaults;
    Values active;
    Values fetched;
    bool haveFetched = false;  // `fetched` holds a received document
    bool fetchedNew = false;   // ... not activated yet
    SysClock::time_point fetchedAt{};
    std::string etag;          // validator of `fetched`
    ConfigInfo info;
    FetchThrottle throttle;
    std::optional<Task<bool>> inFlight;
    std::shared_ptr<net::WebRequest> request;
    unsigned generation = 0;  // Reset starts a new one; answers of an older one are dropped

    bool scriptPending = false;
    ScriptedEnd scriptEnd = ScriptedEnd::Success;
    double scriptThrottleSeconds = 0;
    std::optional<Values> scriptDoc;

    RemoteConfig::Clock clock;
};

// Never destroyed: an answer still queued on the service thread at exit finds it intact.
State& S() {
    static State* s = new State;
    return *s;
}

SysClock::time_point Now(const State& s) { return s.clock ? s.clock() : SysClock::now(); }

// ---- ending a fetch ----

// How a fetch ends, decided under the lock and applied after it (continuations may call back in).
struct Ending {
    TaskEnd end = TaskEnd::Faulted;
    std::string why;      // the task's error, and the warning logged when `warn`
    bool warn = false;

    void Apply(const Task<bool>& task) const {
        if (warn) Log::Warning("remote config: " + why);
        switch (end) {
            case TaskEnd::Completed: task.Complete(true); break;
            case TaskEnd::Cancelled: task.Cancel(); break;
            default: task.Fault(why); break;
        }
    }
};

Ending Succeeded(State& s) {
    s.info.lastFetchStatus = LastFetchStatus::Success;
    return {TaskEnd::Completed, {}, false};
}

Ending Failed(State& s, FetchFailureReason reason, std::string why, bool warn) {
    s.info.lastFetchStatus = LastFetchStatus::Failure;
    s.info.lastFetchFailureReason = reason;
    return {TaskEnd::Faulted, std::move(why), warn};
}

// Ended on this side (aborted, the network shut down at quit, or a scripted cancel): no warning.
Ending Cancelled(State& s, std::string why) {
    s.info.lastFetchStatus = LastFetchStatus::Failure;
    s.info.lastFetchFailureReason = FetchFailureReason::Invalid;
    return {TaskEnd::Cancelled, std::move(why), false};
}

Ending Throttled(State& s, SysClock::time_point until, std::string why, bool warn) {
    s.throttle.ThrottleUntil(until);
    s.info.throttledEndTime = s.throttle.throttledUntil();
    return Failed(s, FetchFailureReason::Throttled,
                  why + " until " + RemoteConfig::TimeText(s.info.throttledEndTime), warn);
}

void Accept(State& s, Values values, SysClock::time_point now, std::string etag) {
    s.fetched = std::move(values);
    s.etag = std::move(etag);
    s.haveFetched = true;
    s.fetchedNew = true;
    s.fetchedAt = now;
}

// Ends `task` on the service thread with what `decide` makes of the state then, while the caller
// waits (its lock released): the task has ended when the fetch call or the request's answer
// returns, so a continuation for the main thread lands in a known frame and headless runs repeat.
template <class Decide>
void EndOnWorker(State& s, unsigned generation, Task<bool> task, Decide decide) {
    ServiceThread::Shared().RunAndWait([&s, generation, task, decide = std::move(decide)]() mutable {
        Ending e;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (generation != s.generation) {
                e = {TaskEnd::Cancelled, {}, false};
            } else {
                s.inFlight.reset();
                s.request.reset();
                e = decide(s);
            }
        }
        e.Apply(task);
    });
}

// ---- the request and its answer ----

Ending Judge(State& s, const net::WebResult& r) {
    const auto now = Now(s);
    if (r.cancelled) return Cancelled(s, r.error);
    if (!r.transferred) return Failed(s, FetchFailureReason::Error, "request failed: " + r.error, true);
    if (r.status == 304) {
        if (!s.haveFetched)
            return Failed(s, FetchFailureReason::Error, "304 Not Modified without a cached document",
                          true);
        s.fetchedAt = now;
        return Succeeded(s);
    }
    if (r.status == 429)
        return Throttled(s, now + RetryAfterOf(r.headers).value_or(kDefaultRetryAfter),
                         "throttled by the server (HTTP 429)", true);
    if (r.status < 200 || r.status >= 300)
        return Failed(s, FetchFailureReason::Error, "HTTP " + std::to_string(r.status), true);
    Values values;
    std::string error;
    if (!ParseDocument(r.body, values, error))
        return Failed(s, FetchFailureReason::Error, "refused document: " + error, true);
    auto tag = r.headers.find("etag");
    Accept(s, std::move(values), now, tag == r.headers.end() ? std::string() : tag->second);
    return Succeeded(s);
}

// ---- scripted answers ----

Ending Scripted(State& s, ScriptedEnd end, double throttleSeconds) {
    const auto now = Now(s);
    switch (end) {
        case ScriptedEnd::Success:
            Accept(s, s.scriptDoc ? *s.scriptDoc : s.fetched, now, {});
            return Succeeded(s);
        case ScriptedEnd::Error:
            return Failed(s, FetchFailureReason::Error, "scripted error", false);
        case ScriptedEnd::Throttled: {
            // Cut to a day, as a server's Retry-After is, so the end time stays in range.
            const double secs = throttleSeconds > 0 ? std::min(throttleSeconds, 86400.0) : 0.0;
            auto span = std::chrono::duration<double>(secs);
            return Throttled(s, now + std::chrono::duration_cast<SysClock::duration>(span),
                             "scripted throttle", false);
        }
        case ScriptedEnd::Cancelled: return Cancelled(s, {});
        case ScriptedEnd::Pending:
            break;
    }
    s.info.lastFetchStatus = LastFetchStatus::Pending;
    return {TaskEnd::Completed, {}, false};
}

std::string SettingText(const char* name) {
    return Settings::Has(name) ? Settings::GetString(name) : std::string();
}

}  // namespace

// ---- the API ----

void RemoteConfig::SetDefaults(const Values& defaults) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& [k, v] : defaults) s.defaults[k] = v;
}

Task<bool> RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    State& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    // One fetch at a time: a fetch asked for while one is under way ends with it.
    if (s.inFlight) return *s.inFlight;

    Task<bool> task;
    const unsigned gen = s.generation;
    const auto now = Now(s);
    if (s.scriptPending) {
        s.scriptPending = false;
        s.inFlight = task;
        s.info.lastFetchStatus = LastFetchStatus::Pending;
        const ScriptedEnd end = s.scriptEnd;
        const double secs = s.scriptThrottleSeconds;
        lock.unlock();
        EndOnWorker(s, gen, task, [end, secs](State& st) { return Scripted(st, end, secs); });
        return task;
    }

    const std::string url = SettingText("remote_config_url");
    if (url.empty()) {
        Ending e = Failed(s, FetchFailureReason::Error, "remote_config_url is empty", false);
        lock.unlock();
        e.Apply(task);
        return task;
    }
    if (s.haveFetched && cacheExpiration.count() > 0 && now - s.fetchedAt < cacheExpiration) {
        s.inFlight = task;
        s.info.lastFetchStatus = LastFetchStatus::Pending;
        lock.unlock();
        EndOnWorker(s, gen, task, [](State& st) { return Succeeded(st); });
        return task;
    }
    SysClock::time_point until;
    if (!s.throttle.Admit(now, until)) {
        Ending e = Throttled(s, until, "throttled: more than 5 fetches within 60 s", false);
        lock.unlock();
        e.Apply(task);
        return task;
    }

    net::WebRequestOptions options;
    options.url = url;
    options.maxBytes = kMaxDocumentBytes;
    options.headers.emplace_back("Accept", "application/json");
    if (s.haveFetched && !s.etag.empty()) options.headers.emplace_back("If-None-Match", s.etag);
    s.inFlight = task;
    s.info.lastFetchStatus = LastFetchStatus::Pending;
    // Web requests start on the main thread; a continuation on the service thread may fetch.
    MainThreadQueue::Post([&s, gen, task, options = std::move(options)]() mutable {
        auto request = net::WebRequest::Create(std::move(options));
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (gen != s.generation) return;  // Reset has cancelled the task
            s.request = request;
        }
        request->Send([&s, gen, task](const net::WebResult& r) {
            EndOnWorker(s, gen, task, [r](State& st) { return Judge(st, r); });
        });
    });
    return task;
}

bool RemoteConfig::ActivateFetched() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.fetchedNew) return false;
    s.active = s.fetched;
    s.fetchedNew = false;
    return true;
}

std::string RemoteConfig::GetValue(const std::string& name) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto it = s.active.find(name); it != s.active.end()) return it->second;
    if (auto it = s.defaults.find(name); it != s.defaults.end()) return it->second;
    return {};
}

ConfigInfo RemoteConfig::Info() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.info;
}

std::string RemoteConfig::TimeText(std::chrono::system_clock::time_point t) {
    const std::time_t secs = SysClock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

void RemoteConfig::ScriptValues(Values values) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scriptDoc = std::move(values);
    if (!s.scriptPending) {
        s.scriptPending = true;
        s.scriptEnd = ScriptedEnd::Success;
    }
}

void RemoteConfig::ScriptNext(ScriptedEnd end, double throttleSeconds) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scriptPending = true;
    s.scriptEnd = end;
    s.scriptThrottleSeconds = throttleSeconds;
}

bool RemoteConfig::scripted() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.scriptPending;
}

void RemoteConfig::Reset() {
    State& s = S();
    std::optional<Task<bool>> abandoned;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        abandoned = std::move(s.inFlight);
        s.inFlight.reset();
        s.request.reset();
        ++s.generation;
        s.defaults.clear();
        s.active.clear();
        s.fetched.clear();
        s.haveFetched = s.fetchedNew = false;
        s.fetchedAt = {};
        s.etag.clear();
        s.info = ConfigInfo{};
        s.throttle = FetchThrottle{};
        s.scriptPending = false;
        s.scriptEnd = ScriptedEnd::Success;
        s.scriptThrottleSeconds = 0;
        s.scriptDoc.reset();
    }
    if (abandoned) abandoned->Cancel();
}

void RemoteConfig::SetClock(Clock now) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.clock = std::move(now);
}

}  // namespace ty::remote
