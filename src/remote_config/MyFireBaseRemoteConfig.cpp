#include "remote_config/MyFireBaseRemoteConfig.h"

#include <chrono>

#include "ads/AdKeys.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/services/RemoteConfig.h"

using ty::Log;
using ty::remote::RemoteConfig;

void MyFireBaseRemoteConfig::Start() {
    ty::analytics::Analytics::CheckAndFixDependenciesAsync().ContinueWith(
        [status = dependencyStatus](const ty::Task<ty::analytics::DependencyStatus>& check) {
            *status = check.Result();
            if (check.Result() == ty::analytics::DependencyStatus::Available) {
                RemoteConfig::SetDefaults({{adkeys::kNativeGameWin, "true"}});
                Log::Info("Remote config ready!");
                FetchDataAsync();
                LogActiveValue();
            } else {
                Log::Error("Could not resolve all Firebase dependencies: " +
                           ty::analytics::StatusName(check.Result()));
            }
        });
}

void MyFireBaseRemoteConfig::FetchFireBase() {
    FetchDataAsync();
    ShowData();
}

ty::Task<bool> MyFireBaseRemoteConfig::FetchDataAsync() {
    Log::Info("Fetching data...");
    ty::Task<bool> handled;
    RemoteConfig::FetchAsync(std::chrono::seconds(0)).ContinueWith([handled](const ty::Task<bool>& fetch) {
        if (fetch.IsCanceled()) Log::Info("Fetch canceled.");
        else if (fetch.IsFaulted()) Log::Info("Fetch encountered an error.");
        else Log::Info("Fetch completed successfully!");
        const ty::remote::ConfigInfo info = RemoteConfig::Info();
        switch (info.lastFetchStatus) {
            case ty::remote::LastFetchStatus::Success: RemoteConfig::ActivateFetched(); break;
            case ty::remote::LastFetchStatus::Failure:
                if (info.lastFetchFailureReason == ty::remote::FetchFailureReason::Throttled)
                    Log::Info("Fetch throttled until " + RemoteConfig::TimeText(info.throttledEndTime));
                else if (info.lastFetchFailureReason == ty::remote::FetchFailureReason::Error)
                    Log::Info("Fetch failed for unknown reason");
                break;
            case ty::remote::LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
        }
        handled.Complete(true);
    });
    return handled;
}

void MyFireBaseRemoteConfig::ShowData() { LogActiveValue(); }

void MyFireBaseRemoteConfig::LogActiveValue() {
    Log::Info("Fetched Data: " + RemoteConfig::GetValue(adkeys::kNativeGameWin));
}

TY_REFLECT(MyFireBaseRemoteConfig) {
    r.Op("FetchFireBase", &MyFireBaseRemoteConfig::FetchFireBase);
    r.Op("ShowData", &MyFireBaseRemoteConfig::ShowData);
}
