#include "ads/AdsManager.h"

#include "ads/KeepAcrossLoads.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"

void AdsManager::Awake() { RegisterKeptInstance(*this, Instance); }

void AdsManager::InitAdmobRect1(std::string adUnitId) {
    ty::Log::Info("AdsManager.InitAdmobRect1 " + adUnitId);
}

void AdsManager::ShowRewardedAd() { ty::Log::Info("AdsManager.ShowRewardedAd option " + std::to_string(Option)); }

void AdsManager::LogEvent(std::string eventName) { ty::Log::Info("Logging an Event: " + eventName); }

TY_REFLECT(AdsManager) {
    r.Instance(&AdsManager::Instance);
    r.Field("Option", &AdsManager::Option);
    r.Op("InitAdmobRect1", &AdsManager::InitAdmobRect1);
    r.Op("ShowRewardedAd", &AdsManager::ShowRewardedAd);
    r.Op("LogEvent", &AdsManager::LogEvent);
}
