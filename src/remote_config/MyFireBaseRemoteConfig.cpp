/*
 * Start runs the whole chain on its own: dependency check, default, then the fetch that
 * FetchFireBase can also start by hand. If the check reports anything but Available, no default is
 * set and Start fetches nothing. FetchDataAsync logs and activates inside one continuation, while
 * ShowData logs whatever value is active when it is called.
 */
#include "remote_config/MyFireBaseRemoteConfig.h"

#include <chrono>

#include "ads/AdKeys.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/services/RemoteConfig.h"
#include "remote_config/FetchOutcome.h"

using ty::Log;
using ty::remote::RemoteConfig;

void MyFireBaseRemoteConfig::Start() {
    ty::analytics::Analytics::CheckAndFixDependenciesAsync().ContinueWith(
        [status = dependencyStatus](const ty::Task<ty::analytics::DependencyStatus>& check) {
            *status = check.Result();
            if (check.Result() == ty::analytics::DependencyStatus::Available) {
                // The default goes in before FetchThenShow, which reads this same key straight
                // away.
                RemoteConfig::SetDefaults({{adkeys::kNativeGameWin, "true"}});
                Log::Info("Remote config ready!");
                FetchThenShow();
            } else {
                Log::Error("Could not resolve all Firebase dependencies: " +
                           ty::analytics::StatusName(check.Result()));
            }
        });
}

void MyFireBaseRemoteConfig::FetchFireBase() { FetchThenShow(); }

// What is shown is the value active before the fetch just started can have ended, whether the
// service answers later or at once.
void MyFireBaseRemoteConfig::FetchThenShow() {
    const std::string before = RemoteConfig::GetValue(adkeys::kNativeGameWin);
    FetchDataAsync();
    Log::Info("Fetched Data: " + before);
}

ty::Task<bool> MyFireBaseRemoteConfig::FetchDataAsync() {
    Log::Info("Fetching data...");
    ty::Task<bool> handled;
    RemoteConfig::FetchAsync(std::chrono::seconds(0)).ContinueWith([handled](const ty::Task<bool>& fetch) {
        remote_config::LogTaskEnd(fetch);
        // Activation depends on this check, so after a failed fetch the values that were active
        // before stay in use.
        if (remote_config::LogUnlessSucceeded(RemoteConfig::Info(), "Fetch failed for unknown reason"))
            RemoteConfig::ActivateFetched();
        // Completes with true after a failed fetch too: a waiter learns that the fetch has been
        // dealt with, not that new values arrived.
        handled.Complete(true);
    });
    return handled;
}

void MyFireBaseRemoteConfig::ShowData() {
    Log::Info("Fetched Data: " + RemoteConfig::GetValue(adkeys::kNativeGameWin));
}

TY_REFLECT(MyFireBaseRemoteConfig) {
    r.Op("FetchFireBase", &MyFireBaseRemoteConfig::FetchFireBase);
    r.Op("ShowData", &MyFireBaseRemoteConfig::ShowData);
}
