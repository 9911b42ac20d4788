/*
 * Fills the preference store with ad identifiers and flags, starts the ad networks from it, and
 * later copies remote values over it. Awake writes test values or first-run defaults, or leaves
 * the store as it is, and InitializeIDs then reads everything back from the store. The rows of the
 * ad key table decide which keys each step touches. Remote values arrive through Status, which
 * Update watches, so they land after Awake has already started the networks with the earlier
 * values.
 */
#include "ads/adInitialize.h"

#include <stdexcept>

#include "ads/AdKeys.h"
#include "ads/AdsManager.h"
#include "ads/Downloader.h"
#include "platform/core/Engine.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Push.h"
#include "platform/services/ads/PrimaryAds.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/services/RemoteConfig.h"

using ty::PlayerPrefs;

namespace {

// Flag rows get the text "true"; rows of another block get the text of the field they name.
// Nothing is saved here; that is left to the caller.
void WriteBlock(const adInitialize& self, adkeys::Block block) {
    for (const adkeys::AdKey& k : adkeys::Table()) {
        if (k.block != block) continue;
        PlayerPrefs::SetString(k.key, block == adkeys::Block::Flag ? std::string("true") : self.Configured(k.configured));
    }
}

// A name that is not registered with the inspector throws, so a table row that does not match a
// field stops at once instead of storing a wrong value.
const ty::FieldInfo& ConfiguredField(const adInitialize& self, const char* name) {
    const ty::FieldInfo* field = ty::Inspector::InfoOf(self)->FindField(name);
    if (!field) throw std::logic_error(std::string("adInitialize has no field ") + name);
    return *field;
}

}  // namespace

// The key table names the configuring field as the inspector does (the scene's field names).
std::string adInitialize::Configured(const char* field) const {
    // The cast is there because getText takes a mutable pointer, while reading a field's text is a
    // const operation to callers.
    return ConfiguredField(*this, field).getText(const_cast<adInitialize*>(this));
}

void adInitialize::SetConfigured(const char* field, const std::string& value) {
    std::string error;
    ConfiguredField(*this, field).setText(this, value, error);
}

void adInitialize::Awake() {
    Instance = this;
    // Status is an inspector field, so it is cleared here to keep a preset value from starting a
    // copy before any fetch.
    Status = false;
    ty::Time::SetTimeScale(1.0f);
    Downloader::testModeImageUrl = Test_ads ? defaultImageUrl : std::string();
    // Test values are written at every start. The defaults are written only while the first-run
    // marker reads 0, so later starts keep what is stored, remote values included.
    if (Test_ads) {
        WriteTestValues();
    } else if (adkeys::Read(adkeys::kFirstTime) == 0) {
        WriteFirstRunDefaults();
    }
    // Has to follow the writes above, since it takes the identifiers from the store and not from
    // the fields.
    InitializeIDs();
}

void adInitialize::WriteTestValues() {
    // The configured identifiers give way to the published test ones; "firsttime" is left alone
    // so the first launch without test mode still writes the first-run defaults.
    for (const adkeys::AdKey& k : adkeys::Table())
        if (k.configured && k.testId != adkeys::TestId::None) SetConfigured(k.configured, adkeys::TestIdentifier(k.testId));
    // The loop above has already replaced the fields, so this line and the identifier block store
    // the replaced values. Writing first would store the build's own identifiers.
    adkeys::Write(adkeys::kAppId, AppID);
    WriteBlock(*this, adkeys::Block::Identifier);
    WriteBlock(*this, adkeys::Block::Flag);
    for (const adkeys::AdKey& k : adkeys::Table())
        if (k.testWrite) PlayerPrefs::SetString(k.key, defaultImageUrl);
}

void adInitialize::WriteFirstRunDefaults() {
    WriteBlock(*this, adkeys::Block::Flag);
    // Awake compares this marker with 0, so the key needs a first-run value, and a nonzero one,
    // for the defaults to be written just once.
    adkeys::Write(adkeys::kFirstTime, *adkeys::kFirstTime.firstRun);
    adkeys::Write(adkeys::kAppId, AppID);
    WriteBlock(*this, adkeys::Block::Identifier);
    // Saves the marker together with the values it vouches for.
    PlayerPrefs::Save();
}

// Reads only the store, so it can be run again by name through the inspector. The splash
// interstitial is set up and requested for showing before the other formats are set up.
void adInitialize::InitializeIDs() {
    ty::ads::MobileAds::Initialize(adkeys::Read(adkeys::kAppId));
    AdsManager::Instance->SP_initAdmobInterstitial(adkeys::Read(adkeys::kSplashInterstitial));
    AdsManager::Instance->SP_ShowInterstitail();
    AdsManager::Instance->initAdmobBanner(adkeys::Read(adkeys::kBannerUnit));
    AdsManager::Instance->InitAdmobRect(adkeys::Read(adkeys::kRect));
    AdsManager::Instance->initAdmobInterstitial(adkeys::Read(adkeys::kInterstitial));
    AdsManager::Instance->InitUnityadd(adkeys::Read(adkeys::kUnity), Test_ads);
    AdsManager::Instance->CreateAndLoadRewardedAd(adkeys::Read(adkeys::kRewarded));
    // Enabled after the networks have been given their stored identifiers; a scene without this
    // component simply goes on with those.
    if (ty::Component* config = remoteConfig.TryGet()) config->SetEnabled(true);
    StartRoutine(wait(), "wait");
}

// Five seconds after start-up, enables the first push component found on an active object and ends
// there, so at most one is switched on. With none found it ends without effect.
ty::Routine adInitialize::wait() {
    co_await ty::WaitSeconds(5.0f);
    // The start-up component may sit on a disabled component of an active object.
    for (ty::Scene* scene : ty::Engine::Current().LoadedScenes())
        for (const auto& go : scene->objects())
            if (auto* push = go->GetComponent<ty::PushNotificationStartup>(); push && go->activeInHierarchy()) {
                push->SetEnabled(true);
                co_return;
            }
}

// The fetch completion sets Status at the start of a frame; the copy runs in the frame after,
// so the completion and the copy never share a frame.
void adInitialize::Update() {
    // Test mode ignores Status altogether, so remote values do not replace the test identifiers
    // through this path.
    if (!Status || Test_ads) {
        statusSeen_ = false;
        return;
    }
    // If Status is first seen in frame 10, that frame only notes it and frame 11 does the copy.
    if (!statusSeen_) {
        statusSeen_ = true;
        return;
    }
    UpdatePreferences();
}

// Uses the same key for the remote value and the stored one. A direct call, which the inspector
// allows, copies at once without the one-frame wait.
void adInitialize::UpdatePreferences() {
    for (const adkeys::AdKey& k : adkeys::Table())
        if (k.remoteCopy) PlayerPrefs::SetString(k.key, ty::remote::RemoteConfig::GetValue(k.key));
    // Only logs the value; whether it is also stored depends on its table row in the loop above.
    ty::Log::Info("Remote APPID: " + ty::remote::RemoteConfig::GetValue(adkeys::kAppId));
    PlayerPrefs::Save();
    // Both flags are cleared so that the copy and the save do not repeat every frame, and the next
    // fetch waits its own frame again.
    Status = false;
    statusSeen_ = false;
}

// Configured and SetConfigured find fields by these strings, so they have to match the names in
// the key table; a field missing here makes such a lookup throw.
TY_REFLECT(adInitialize) {
    r.Instance(&adInitialize::Instance);
    r.Op("InitializeIDs", &adInitialize::InitializeIDs);
    r.Op("UpdatePreferences", &adInitialize::UpdatePreferences);
    r.Field("AppID", &adInitialize::AppID);
    r.Field("BannerId", &adInitialize::BannerId);
    r.Field("AdmobRect", &adInitialize::AdmobRect);
    r.Field("AdmobRect1", &adInitialize::AdmobRect1);
    r.Field("NativeID", &adInitialize::NativeID);
    r.Field("NativeID1", &adInitialize::NativeID1);
    r.Field("NativeID2", &adInitialize::NativeID2);
    r.Field("InterstitialId", &adInitialize::InterstitialId);
    r.Field("SplashInterstitial", &adInitialize::SplashInterstitial);
    r.Field("LoadinInterstitial", &adInitialize::LoadinInterstitial);
    r.Field("CompleteInterstitial", &adInitialize::CompleteInterstitial);
    r.Field("PauseInterstitial", &adInitialize::PauseInterstitial);
    r.Field("unityid", &adInitialize::unityid);
    r.Field("admobRewardedVideo", &adInitialize::admobRewardedVideo);
    r.Field("BannerURL", &adInitialize::BannerURL);
    r.Field("RectURL", &adInitialize::RectURL);
    r.Field("BannerClickURL", &adInitialize::BannerClickURL);
    r.Field("RectClickURL", &adInitialize::RectClickURL);
    r.Field("Test_ads", &adInitialize::Test_ads);
    r.Field("Status", &adInitialize::Status);
}
