/*
 * Enabling the component calls Start, where an atomic exchange lets one caller write the log line;
 * Reset clears the flag and allows it again.
 */
#include "platform/services/Push.h"

#include <atomic>

#include "platform/core/Log.h"

namespace ty {

namespace {
std::atomic<bool> g_started{false};
}

void PushClient::Start() {
    if (g_started.exchange(true)) return;
    Log::Info("Push notifications are not available on this platform");
}

bool PushClient::started() { return g_started.load(); }

void PushClient::Reset() { g_started = false; }

void PushNotificationStartup::OnEnable() { PushClient::Start(); }

}  // namespace ty
