#pragma once
// Analytics: a dependency check, a collection switch, user property and id, session timings and
// events by name. Events are appended as JSON lines ({"time","session","name","user_id",
// "user_properties"}) to analytics.jsonl in the data directory (rotated at 1 MiB, two files
// kept) and, when the build setting "analytics_url" is set, uploaded in batches as
// OpenTelemetry logs over OTLP/HTTP JSON (POST to the collector's /v1/logs address), with retry
// and backoff; the upload queue is bounded on disk. The build setting "analytics" = "off"
// switches collection off for a run. Main thread only, except the dependency task.
#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>
#include <string>

#include "platform/core/Task.h"

namespace ty::analytics {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
// The status's name as the service reports it ("Available", "UnavailableMissing", ...).
std::string StatusName(DependencyStatus s);
// Parses a name as StatusName writes it; false when unknown.
bool ParseStatus(const std::string& name, DependencyStatus& out);

// Thrown by LogEvent for a name the service refuses.
class AnalyticsError : public std::runtime_error {
public:
    explicit AnalyticsError(const std::string& what) : std::runtime_error(what) {}
};

constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

// Pacing of the upload to the collector.
struct UploadPolicy {
    size_t batchSize = 100;                       // events a request at most; a full batch goes at once
    std::chrono::milliseconds interval{5000};     // a partial batch goes after this long
    std::chrono::milliseconds firstBackoff{1000}; // after a failure, doubling up to maxBackoff
    std::chrono::milliseconds maxBackoff{300000};
    size_t queueCapacity = 5000;                  // events kept on disk; the oldest go first
};

class Analytics {
public:
    // Opens the sink in `dataDir` (analytics.jsonl) and reads the build settings. Called by the
    // program at start; without it events are checked and counted but written nowhere.
    static void Start(const std::string& dataDir);
    // Flushes what can be sent within `budget` and closes the sink.
    static void Stop(std::chrono::milliseconds budget = std::chrono::milliseconds(100));

    // Asynchronous check; ends (on a worker thread) with Available on a desktop, or with the
    // scripted status.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    static void ScriptDependencyStatus(DependencyStatus s);  // scenario `analytics deps ...`

    static void SetAnalyticsCollectionEnabled(bool enabled);  // on by default
    static bool collectionEnabled();
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetUserId(const std::string& id);
    static void SetMinimumSessionDuration(std::chrono::milliseconds d);
    static void SetSessionTimeoutDuration(std::chrono::milliseconds d);
    // Sends an event. A name that is not 1-40 characters of a letter followed by letters, digits
    // or '_' throws AnalyticsError. Dropped silently while collection is off.
    static void LogEvent(const std::string& name);

    // The session id events carry; a new one starts after the session timeout without events.
    static std::string sessionId();
    // Names of the events accepted since KeepLoggedNames(true), oldest first; kept only where a
    // test asks for them, so a long session does not grow by every event it sends.
    static void KeepLoggedNames(bool keep);
    static const std::vector<std::string>& loggedEvents();
    static void Reset();

    // Tests: the clock of event times and session timing (empty = system clock), and the upload
    // pacing (read by Start).
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(Clock now);
    static void SetUploadPolicy(const UploadPolicy& policy);
    // Tests: true while an upload request is on its way.
    static bool uploadInFlight();
};

}  // namespace ty::analytics
