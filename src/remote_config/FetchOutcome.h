#pragma once
// The log lines both remote-configuration clients write when a fetch has ended.
#include "platform/core/Task.h"
#include "platform/services/RemoteConfig.h"

namespace remote_config {

// "Fetch canceled.", "Fetch encountered an error." or "Fetch completed successfully!".
void LogTaskEnd(const ty::Task<bool>& fetch);
// For a last fetch that did not succeed: the throttle's end, the error (with the client's own
// wording, `unknownReason`), or that it is still pending. True when the last fetch succeeded.
bool LogUnlessSucceeded(const ty::remote::ConfigInfo& info, const char* unknownReason);

}  // namespace remote_config
