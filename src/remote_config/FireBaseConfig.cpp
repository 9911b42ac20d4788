/*
 * Registers default values, fetches the remote ones and puts them to use. Start runs the set-up,
 * which ends by starting the fetch; the completion then runs later on the main thread. A fetch
 * that did not succeed is only logged, leaving the settings store's Status and the analytics start
 * untouched. Asking for another fetch repeats the fetch and its completion but not the defaults.
 */
#include "remote_config/FireBaseConfig.h"

#include <chrono>

#include "ads/AdKeys.h"
#include "ads/AdsManager.h"
#include "ads/KeepAcrossLoads.h"
#include "ads/adInitialize.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/services/RemoteConfig.h"
#include "remote_config/FetchOutcome.h"

using ty::Log;
using ty::remote::RemoteConfig;

void FireBaseConfig::Awake() { RegisterKeptInstance<FireBaseConfig>(*this, Instance); }

void FireBaseConfig::Start() {
    try {
        Initialise();
    } catch (const std::exception& e) {
        if (isDebugLog) Log::Info(std::string("Exception Generated") + e.what());
    }
}

void FireBaseConfig::Initialise() {
    RemoteConfig::Values defaults;
    const adInitialize& config = *adInitialize::Instance;
    // Each table row names the source of its default: a fixed text, or the settings store's own
    // field, reached through a member pointer. A row of another kind registers none.
    for (const adkeys::AdKey& k : adkeys::Table()) {
        if (k.remoteDefault == adkeys::RemoteDefault::True) defaults[k.key] = "true";
        else if (k.remoteDefault == adkeys::RemoteDefault::Field) defaults[k.key] = config.*k.field;
        else if (k.remoteDefault == adkeys::RemoteDefault::Zero) defaults[k.key] = "0";
    }
    RemoteConfig::SetDefaults(defaults);
    Log::Info("Remote config ready!");
    FetchDataAsync();
}

void FireBaseConfig::FetchFireBase() { FetchDataAsync(); }

ty::Task<bool> FireBaseConfig::FetchDataAsync() {
    Log::Info("Fetching data...");
    ty::Task<bool> handled;
    ty::Ref<FireBaseConfig> self(this);
    // Every fetch goes to the server; the completion touches the store and the ad manager, so
    // it runs on the main thread.
    RemoteConfig::FetchAsync(std::chrono::seconds(0)).ContinueWithOnMainThread([self, handled](const ty::Task<bool>& fetch) {
        // The returned task completes with true even when the fetch failed or this component is
        // gone: it says that handling is over, not that values arrived.
        if (FireBaseConfig* c = self.TryGet()) c->FetchComplete(fetch);
        handled.Complete(true);
    });
    return handled;
}

void FireBaseConfig::FetchComplete(const ty::Task<bool>& fetch) {
    remote_config::LogTaskEnd(fetch);
    // The reason text ends with a blank, as this client has always written it.
    if (!remote_config::LogUnlessSucceeded(RemoteConfig::Info(), "Fetch failed for unknown reason ")) return;
    // Activation comes first, so that the steps after it work with the fetched values rather than
    // the earlier ones.
    RemoteConfig::ActivateFetched();
    adInitialize::Instance->Status = true;
    AdsManager::Instance->StartFirebase();
    Log::Info("Remote MainMenu: " + RemoteConfig::GetValue(adkeys::kMainMenu));
}

TY_REFLECT(FireBaseConfig) {
    r.Instance(&FireBaseConfig::Instance);
    r.Field("isDebugLog", &FireBaseConfig::isDebugLog);
    r.Op("FetchFireBase", &FireBaseConfig::FetchFireBase);
}
