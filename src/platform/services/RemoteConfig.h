#pragma once
// Remote configuration: named string parameters with registered defaults, fetched from an HTTPS
// JSON document (the build setting "remote_config_url": an object of name -> string, at most
// 256 KiB) and activated on request. Conditional requests (ETag / If-None-Match; a 304 is a
// success with the same values). Throttling as hosted services do it: more than 5 fetches within
// 60 s, or an HTTP 429 (its Retry-After), ends the fetch as failure/throttled with an end time.
// An empty URL ends every fetch at once as faulted, failure/error: the game keeps its stored
// values. A document that is not such an object ends the fetch as faulted, failure/error, and
// activates nothing.
//
// Every member is called on the main thread except where said; fetch tasks end on the service
// thread (see Task for where continuations run), and a continuation there may use the service
// (fetch, activate, read). A fetch answered without a transfer (scripted, cached) has ended when
// FetchAsync returns; one answered by the server ends in the frame its answer arrives.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Task.h"

namespace ty::remote {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime{};
};

// How a scripted fetch ends (scenario `remote-config next ...`).
enum class ScriptedEnd { Success, Error, Throttled, Cancelled, Pending };

class RemoteConfig {
public:
    using Values = std::map<std::string, std::string>;

    // Registers defaults (merged into those registered before; thread-safe).
    static void SetDefaults(const Values& defaults);
    // Starts a fetch; a cached document younger than `cacheExpiration` is reused without a request.
    static Task<bool> FetchAsync(std::chrono::seconds cacheExpiration);
    // Makes the last fetched values active; false when there was nothing new to activate
    // (thread-safe: a continuation on the service thread may activate).
    static bool ActivateFetched();
    // Active value, else the default, else "" (thread-safe).
    static std::string GetValue(const std::string& name);
    static ConfigInfo Info();  // thread-safe
    // Text form of a time point for log lines: "2026-12-24 03:31:24 UTC".
    static std::string TimeText(std::chrono::system_clock::time_point t);

    // --- scripting (scenario runner): the next fetches are answered here, without a request ---
    // The document the next scripted fetch receives.
    static void ScriptValues(Values values);
    // How the next fetch ends; `throttleSeconds` for Throttled. A ScriptValues call alone makes
    // the next fetch a success.
    static void ScriptNext(ScriptedEnd end, double throttleSeconds = 0);
    static bool scripted();

    // Forgets defaults, values, cache and scripting (tests, and a fresh program start).
    static void Reset();

    // The clock of throttling, cache age and throttle end times (tests; empty = system clock).
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(Clock now);
};

// Largest document accepted, in bytes.
constexpr size_t kMaxDocumentBytes = 256 * 1024;

// Reads a configuration document: a JSON object of name -> string, at most kMaxDocumentBytes,
// valid UTF-8. False with `error` saying why for anything else; `out` is set only on success.
bool ParseDocument(const std::string& bytes, RemoteConfig::Values& out, std::string& error);

}  // namespace ty::remote
