/*
 * Turns the end of a remote-configuration fetch into log lines: one function reports how the task
 * ended, the other reports the service's own status and tells the caller whether to go on.
 */
#include "remote_config/FetchOutcome.h"

#include "platform/core/Log.h"

namespace remote_config {

using ty::Log;
using ty::remote::RemoteConfig;

void LogTaskEnd(const ty::Task<bool>& fetch) {
    // Looks only at how the task ended. The bool it carries is not read, so the success line does
    // not prove that new values arrived.
    if (fetch.IsCanceled()) Log::Info("Fetch canceled.");
    else if (fetch.IsFaulted()) Log::Info("Fetch encountered an error.");
    else Log::Info("Fetch completed successfully!");
}

bool LogUnlessSucceeded(const ty::remote::ConfigInfo& info, const char* unknownReason) {
    switch (info.lastFetchStatus) {
        case ty::remote::LastFetchStatus::Success: return true;
        case ty::remote::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == ty::remote::FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until " + RemoteConfig::TimeText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == ty::remote::FetchFailureReason::Error)
                Log::Info(unknownReason);
            // A failure for any other reason is not logged, but still returns false below.
            break;
        case ty::remote::LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
    }
    return false;
}

}  // namespace remote_config
