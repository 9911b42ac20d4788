/*
 * Turns screen events into ad requests, with stored preferences deciding which of them go through.
 * A screen hook logs its name, asks FullScreenAllowed about its own flag, and then calls the
 * banner and rectangle hooks its screen uses, each of which checks a further flag. Update supplies
 * the time that FullScreenAllowed measures the gap from, so the gap works only while this
 * component is updated. The hooks that hide or destroy ads check no flag. All requests end in
 * AdsManager, and the reflection block at the end exposes the hooks by name.
 */
#include "ads/ADCalling.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "ads/AdKeys.h"
#include "ads/AdsManager.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/ads/AdSimulation.h"
#include "platform/storage/PlayerPrefs.h"

using adkeys::IsOn;

namespace {

// Dereferences the instance without a check, so an AdsManager has to be there before a hook gets
// this far.
AdsManager& Ads() { return *AdsManager::Instance; }

// Which hook ran, for whoever reads the log after a player's report.
void Trace(const char* hook) { ty::Log::Info(std::string("ADCalling.") + hook); }

}  // namespace

void ADCalling::Awake() { RegisterKeptInstance<ADCalling>(*this, Instance); }

// The gap runs from the moment the last full-screen ad (of any placement, a rewarded video too)
// left the screen.
void ADCalling::Update() {
    // The stamp is rewritten on every update that finds an ad up, so once the ad is gone it holds
    // the last moment the ad was seen. Unscaled time keeps the gap independent of the game's time
    // scale.
    if (ty::ads::AdSimulation::FullScreenShown()) lastFullScreenAt_ = ty::Time::unscaledTime();
}

// The preference is read on each call, so a newly stored value counts from the next placement
// check.
double ADCalling::MinGapSeconds() {
    const std::string text = ty::PlayerPrefs::GetString(adkeys::kInterstitialMinGap);
    char* end = nullptr;
    // strtod leaves end at the first character it could not use, so the test below accepts only
    // text that is a number to its end: "30" gives 30, while "30s", "-5", "inf" and "nan" give 0.
    const double gap = std::strtod(text.c_str(), &end);
    // Anything but a plain non-negative number of seconds is the default: no gap.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(gap) || gap < 0.0) return 0.0;
    return gap;
}

// The flag comes first, so a placement that is switched off leaves no "skipped" line in the log.
// With a gap of 30 and an ad last seen at 100 s, a call at 120 s is refused and one at 130 s
// passes. Passing does not start a new gap: only an ad that Update sees on the screen does.
bool ADCalling::FullScreenAllowed(const char* flagKey) const {
    if (!IsOn(flagKey)) return false;
    const double gap = MinGapSeconds();
    // A negative stamp means no full-screen ad has been seen yet, so the first one never has to
    // wait.
    if (gap <= 0.0 || lastFullScreenAt_ < 0.0) return true;
    if (ty::Time::unscaledTime() - lastFullScreenAt_ >= gap) return true;
    ty::Log::Info(std::string("ADCalling: ") + flagKey + " skipped, within InterstitialMinGap");
    return false;
}

// --- screen hooks: interstitial, then banner and rectangle, then the event ---

void ADCalling::MainPanel() {
    Trace("MainPanel");
    if (FullScreenAllowed(adkeys::kMainMenu)) Ads().ShowInterstitail();
    // This hook asks for no banner and no rectangle; the rectangle of this screen has its own
    // hook, NativeMainPanel.
    Ads().LogEvent("MainMenuPanel");
}

void ADCalling::SettingPanel() {
    Trace("SettingPanel");
    if (FullScreenAllowed(adkeys::kSettingPanel)) Ads().ShowInterstitail();
    AdmobBanner();
    NativeSettingPanel();
    Ads().LogEvent("Settingpanel");
}

void ADCalling::Store() {
    Trace("Store");
    if (FullScreenAllowed(adkeys::kStore)) Ads().ShowInterstitail();
    // Unlike the settings and map hooks, this one asks for no banner, only for the rectangle.
    NativeStorePanel();
    Ads().LogEvent("Store");
}

void ADCalling::MapPanel() {
    Trace("MapPanel");
    // The map goes through SP_ShowInterstitail where the other menu hooks use ShowInterstitail;
    // the flag and gap checks are the same.
    if (FullScreenAllowed(adkeys::kMapSelection)) Ads().SP_ShowInterstitail();
    AdmobBanner();
    NativeMapPanel();
    Ads().LogEvent("ModeSelection");
}

void ADCalling::LevelPanel() {
    Trace("LevelPanel");
    if (FullScreenAllowed(adkeys::kLevelPanel)) Ads().ShowInterstitail();
    NativeLevelPanel();
    Ads().LogEvent("LevelSelectionPanel");
}

void ADCalling::LoadingPanel() {
    Trace("LoadingPanel");
    if (FullScreenAllowed(adkeys::kLoading)) Ads().ShowInterstitail();
    AdmobBanner();
    NativeLoadingPanel();
    Ads().LogEvent("LoadingScreen");
}

// The win, fail and pause hooks send no event from here, unlike the other screen hooks.
void ADCalling::GameWinPanel() {
    Trace("GameWinPanel");
    if (FullScreenAllowed(adkeys::kGameWin)) Ads().ShowInterstitail();
    AdmobBanner();
    NativeGameWinPanel();
}

void ADCalling::GameFailPanel() {
    Trace("GameFailPanel");
    // Fail, pause and exit ask through PauseMediation instead of ShowInterstitail, under the same
    // flag and gap checks.
    if (FullScreenAllowed(adkeys::kGameFail)) Ads().PauseMediation();
    AdmobBanner();
    NativeGameFailPanel();
}

void ADCalling::GamePausePanel() {
    Trace("GamePausePanel");
    if (FullScreenAllowed(adkeys::kGamePause)) Ads().PauseMediation();
    AdmobBanner();
    NativeGamePausePanel();
}

void ADCalling::ExitPanel() {
    Trace("ExitPanel");
    if (FullScreenAllowed(adkeys::kExitPanel)) Ads().PauseMediation();
    AdmobBanner();
    NativeExitPanel();
    Ads().LogEvent("ExitPanel");
}

// --- banner hooks ---

void ADCalling::AdmobBanner() {
    // The banner has one flag for all screens and ignores the gap, so it can be requested even
    // where the interstitial was just refused.
    if (IsOn(adkeys::kAdmobbanner)) Ads().showBanner();
}

void ADCalling::FbBanner() {
    if (IsOn(adkeys::kFacebookBanner)) Ads().ShowFbBanner();
}

// --- rectangle hooks ---

void ADCalling::NativeMainPanel() { if (IsOn(adkeys::kNativeMainPanel)) Ads().ShowAdmobRect(); }
void ADCalling::NativeSplash() { if (IsOn(adkeys::kNativeSplash)) Ads().ShowAdmobRect(); }
void ADCalling::NativeSettingPanel() { if (IsOn(adkeys::kNativeSetting)) Ads().ShowAdmobRect(); }
void ADCalling::NativeStorePanel() { if (IsOn(adkeys::kNativeStore)) Ads().ShowAdmobRect(); }
void ADCalling::NativeMapPanel() { if (IsOn(adkeys::kNativeMapPanel)) Ads().ShowAdmobRect(); }
void ADCalling::NativeLevelPanel() { if (IsOn(adkeys::kNativeLevelPanel)) Ads().ShowAdmobRect(); }
void ADCalling::NativeLoadingPanel() { if (IsOn(adkeys::kNativeLoading)) Ads().ShowAdmobRect(); }
void ADCalling::NativeExitPanel() { if (IsOn(adkeys::kNativeExit)) Ads().ShowAdmobRect(); }
// From here on the hooks use the second rectangle. Resume and Home hide that one, while MenuBack
// and DestroyMenuAd hide the first, so a hook moved to the other rectangle needs its hiding moved
// too.
void ADCalling::NativeGameWinPanel() { if (IsOn(adkeys::kNativeGameWin)) Ads().ShowAdmobRect1(); }
void ADCalling::NativeGameFailPanel() { if (IsOn(adkeys::kNativeGameFail)) Ads().ShowAdmobRect1(); }
void ADCalling::NativeGamePausePanel() { if (IsOn(adkeys::kNativePause)) Ads().ShowAdmobRect1(); }

// --- hooks without a flag ---

void ADCalling::MenuBack() {
    Trace("MenuBack");
    Ads().hideBanner();
    Ads().HideAdmobRect();
}

// Takes down what GamePausePanel may have put up. No flag is checked, so an ad shown before its
// flag went off is still hidden.
void ADCalling::Resume() {
    Trace("Resume");
    Ads().HideAdmobRect1();
    Ads().hideBanner();
}

void ADCalling::Home() {
    Trace("Home");
    Ads().hideBanner();
    Ads().HideAdmobRect1();
    // Home also destroys the second rectangle, which Resume only hides.
    DestroyGamePlayAd();
}

void ADCalling::DestroyGamePlayAd() { Ads().DestroyAdmobRect1(); }

// Despite the name, the first rectangle is only hidden here, not destroyed.
void ADCalling::DestroyMenuAd() {
    Trace("DestroyMenuAd");
    Ads().HideAdmobRect();
}

// The three initializers pass on whatever identifier is stored at the time of the call, so the
// identifiers must be stored before these run.
void ADCalling::InitializeAdmobRect1() { Ads().InitAdmobRect1(ty::PlayerPrefs::GetString(adkeys::kRect1)); }
void ADCalling::InitializeInterstitial() { Ads().initAdmobInterstitial(ty::PlayerPrefs::GetString(adkeys::kInterstitial)); }
void ADCalling::InitializeAdmobbanner() { Ads().initAdmobBanner(ty::PlayerPrefs::GetString(adkeys::kBannerUnit)); }

// The strings are separate from the method names: renaming a method does not rename its operation,
// and a new hook can be reached by name only once it has a row here.
TY_REFLECT(ADCalling) {
    r.Instance(&ADCalling::Instance);
    r.Op("MainPanel", &ADCalling::MainPanel);
    r.Op("SettingPanel", &ADCalling::SettingPanel);
    r.Op("Store", &ADCalling::Store);
    r.Op("MapPanel", &ADCalling::MapPanel);
    r.Op("LevelPanel", &ADCalling::LevelPanel);
    r.Op("LoadingPanel", &ADCalling::LoadingPanel);
    r.Op("GameWinPanel", &ADCalling::GameWinPanel);
    r.Op("GameFailPanel", &ADCalling::GameFailPanel);
    r.Op("GamePausePanel", &ADCalling::GamePausePanel);
    r.Op("ExitPanel", &ADCalling::ExitPanel);
    r.Op("AdmobBanner", &ADCalling::AdmobBanner);
    r.Op("FbBanner", &ADCalling::FbBanner);
    r.Op("NativeMainPanel", &ADCalling::NativeMainPanel);
    r.Op("NativeSplash", &ADCalling::NativeSplash);
    r.Op("NativeSettingPanel", &ADCalling::NativeSettingPanel);
    r.Op("NativeStorePanel", &ADCalling::NativeStorePanel);
    r.Op("NativeMapPanel", &ADCalling::NativeMapPanel);
    r.Op("NativeLevelPanel", &ADCalling::NativeLevelPanel);
    r.Op("NativeLoadingPanel", &ADCalling::NativeLoadingPanel);
    r.Op("NativeExitPanel", &ADCalling::NativeExitPanel);
    r.Op("NativeGameWinPanel", &ADCalling::NativeGameWinPanel);
    r.Op("NativeGameFailPanel", &ADCalling::NativeGameFailPanel);
    r.Op("NativeGamePausePanel", &ADCalling::NativeGamePausePanel);
    r.Op("MenuBack", &ADCalling::MenuBack);
    r.Op("Resume", &ADCalling::Resume);
    r.Op("Home", &ADCalling::Home);
    r.Op("DestroyGamePlayAd", &ADCalling::DestroyGamePlayAd);
    r.Op("DestroyMenuAd", &ADCalling::DestroyMenuAd);
    r.Op("InitializeAdmobRect1", &ADCalling::InitializeAdmobRect1);
    r.Op("InitializeInterstitial", &ADCalling::InitializeInterstitial);
    r.Op("InitializeAdmobbanner", &ADCalling::InitializeAdmobbanner);
}
