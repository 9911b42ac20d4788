/*
 * Drives the main menu: each button operation plays the click, switches panels and, for many of
 * them, tells ADCalling which screen is showing. The forward path runs from the main panel through
 * truck, mode and level selection, and each Hide operation undoes the matching Show. Coin labels
 * are redrawn from CashManager whenever the balance changes. Start publishes instance, which the
 * balance listener and other components use to reach the menu.
 */
#include "frontend/MainMenu.h"

#include <cstdint>

#include "ads/ADCalling.h"
#include "ads/AdsManager.h"
#include "frontend/SoundManager.h"
#include "platform/core/Application.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/CashManager.h"
#include "progress/LevelManager.h"
#include "progress/PrefKeys.h"

// The coin labels follow every change of the balance while this menu lives.
// (At creation when the coin service is there already, as it is when it comes from the boot
// scene; else at the first frame.)
void MainMenu::Awake() { ListenToBalance(); }

// Called from both Awake and Start. A nonzero balanceListener_ means it is already registered, so
// the second call cannot add a duplicate.
void MainMenu::ListenToBalance() {
    CashManager* cash = CashManager::Instance.TryGet();
    if (!cash || balanceListener_ != 0) return;
    // Captures nothing and looks the menu up through instance on each call, so it does nothing
    // while there is no menu to find. A change arriving before Start sets instance is covered by
    // the redraw in Start.
    balanceListener_ = cash->onBalanceChanged.AddListener([](int) {
        if (MainMenu* m = instance.TryGet()) m->DisplayCoinsInTopBar();
    });
}

// Without this, a coin service that outlives the menu would collect one more listener for each
// menu created.
void MainMenu::OnDestroy() {
    if (CashManager* cash = CashManager::Instance.TryGet()) cash->onBalanceChanged.RemoveListener(balanceListener_);
}

void MainMenu::Start() {
    // Set before the listener is added, so a balance change from here on finds this menu.
    instance = this;
    ListenToBalance();
    DisplayCoinsInTopBar();
    // A level left while paused leaves the clock slowed.
    ty::Time::SetTimeScale(1.0f);
    // Lights up the stored control scheme; the write inside ChangeControles then just puts the
    // same value back.
    ChangeControles(keys::Read(keys::kControl));
}

void MainMenu::Click() { SoundManager::Instance->OnButtonClickSound(); }

// The canvas is drawn through a camera, so it has to be moved to the one being switched on; left
// on the disabled one, the menu would vanish with it.
void MainMenu::UseCamera(ty::Camera& drawing, ty::Camera& other) {
    canvas->renderMode = ty::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = ty::Ref<ty::Component>(&drawing);
    drawing.SetEnabled(true);
    other.SetEnabled(false);
}

// --- panels ---

void MainMenu::ShowRateusPanel() {
    Click();
    RateusPanel->SetActive(true);
}

void MainMenu::HideRateusPanel() {
    Click();
    RateusPanel->SetActive(false);
}

void MainMenu::ShowSettignsPanel() {
    Click();
    SettingsPanel->SetActive(true);
    ADCalling::Instance->SettingPanel();
}

// What the panel changed (control scheme, volumes, vibration, hints, ghost) goes to disk as it
// closes: kept only in memory until quit, a crash would lose it.
void MainMenu::HideSettingsPanel() {
    Click();
    SettingsPanel->SetActive(false);
    ADCalling::Instance->MenuBack();
    ty::PlayerPrefs::Save();
}

// The garage has its own camera, so this step and its reverse swap cameras as well as panels.
// Moving on to mode selection leaves the garage camera drawing.
void MainMenu::ShowTruckSelection() {
    UseCamera(*GarageCam, *MainPanelCam);
    Click();
    MainPanel->SetActive(false);
    truckselectionPanel->SetActive(true);
}

void MainMenu::HideTruckSelection() {
    UseCamera(*MainPanelCam, *GarageCam);
    Click();
    MainPanel->SetActive(true);
    truckselectionPanel->SetActive(false);
    ADCalling::Instance->MenuBack();
}

void MainMenu::ShowModeSelection() {
    Click();
    truckselectionPanel->SetActive(false);
    modeSelectionPanel->SetActive(true);
}

// Returns to truck selection, where the garage camera is still in use, so no camera change is
// needed.
void MainMenu::HideModeSelection() {
    Click();
    truckselectionPanel->SetActive(true);
    modeSelectionPanel->SetActive(false);
    ADCalling::Instance->MenuBack();
}

void MainMenu::ShowLevelSelectionPanel() {
    Click();
    modeSelectionPanel->SetActive(false);
    levelSelectionPanel->SetActive(true);
    ADCalling::Instance->MenuBack();
}

void MainMenu::HideLevelSelectionPanel() {
    Click();
    modeSelectionPanel->SetActive(true);
    levelSelectionPanel->SetActive(false);
    ADCalling::Instance->MapPanel();
}

void MainMenu::ShowPrivacyPolicyPanel() { privacyPolicyPanel->SetActive(true); }

void MainMenu::HidePrivacyPolicyPanel() { privacyPolicyPanel->SetActive(false); }

// Only opens the question; the application ends in Yes, and No closes the panel again.
void MainMenu::Quit() {
    Click();
    QuitePanel->SetActive(true);
    ADCalling::Instance->ExitPanel();
}

void MainMenu::No() {
    Click();
    QuitePanel->SetActive(false);
    ADCalling::Instance->MenuBack();
}

void MainMenu::Yes() {
    Click();
    ty::Application::Quit();
}

// --- other operations ---

void MainMenu::DisplayCoinsInTopBar() {
    const std::string text = std::to_string(CashManager::Instance->CheckCash());
    for (auto& label : coinsamount) label->text = text;
}

// Exactly one highlight is active for an index within SelectedImagebg. Any other n, such as 5 with
// three images, turns them all off and leaves the stored scheme as it was.
void MainMenu::ChangeControles(int n) {
    for (size_t i = 0; i < SelectedImagebg.size(); ++i) {
        const bool chosen = static_cast<int>(i) == n;
        SelectedImagebg[i]->SetActive(chosen);
        // Written only for a matching index, so an invalid scheme never reaches the preferences.
        // Nothing is saved to disk here; HideSettingsPanel does that.
        if (chosen) keys::Write(keys::kControl, n);
    }
}

void MainMenu::ShowMessage(std::string _message) {
    message_txt->text = std::move(_message);
    MessagePanel->SetActive(true);
    // Schedules the pop-up to close by itself after two seconds.
    TY_INVOKE(HideMessagePanel, 2.0f);
}

void MainMenu::HideMessagePanel() { MessagePanel->SetActive(false); }

// A base that already has a query is extended with '&', one without starts it with '?'. For
// example, "page" becomes "page?id=x" and "page?a=1" becomes "page?a=1&id=x".
std::string MainMenu::StoreDetailsUrl(const std::string& base, const std::string& packageId) {
    const char joiner = base.find('?') == std::string::npos ? '?' : '&';
    return base + joiner + "id=" + packageId;
}

void MainMenu::RateusButton() {
    Click();
    ty::Application::OpenURL(StoreDetailsUrl(storeDetailsUrl, ty::Application::identifier()));
}

void MainMenu::MoreButton() {
    Click();
    ty::Application::OpenURL(publisherUrl);
}

void MainMenu::PrivacyPolicy() {
    Click();
    ty::Application::OpenURL(privacyPolicyUrl);
}

void MainMenu::Adslink(std::string _url) {
    ty::Application::OpenURL(_url);
    Click();
}

// Option must be set before the ad is requested. Input 0 selects option 2 and input 1 selects
// option 3; any other value returns without showing an ad.
void MainMenu::watch_Rewarded_video(int i) {
    if (i == 0) AdsManager::Instance->Option = 2;
    else if (i == 1) AdsManager::Instance->Option = 3;
    else return;
    AdsManager::Instance->ShowRewardedAd();
}

// 1 unlocks a level and 0 credits 100 coins; other values give nothing.
void MainMenu::Give_reward(int i) {
    if (i == 1) UnlockNextLevel();
    else if (i == 0) CashManager::Instance->CashCredit(100);
}

// Raises the stored count by one, saves, and only then tells the listeners, so whatever they read
// from the preferences is already the new value.
void MainMenu::UnlockNextLevel() {
    // The count is a 32-bit int: at its limit it stays there.
    const int unlocked = keys::Read(keys::kUnlockedLevels);
    keys::Write(keys::kUnlockedLevels, unlocked < INT32_MAX ? unlocked + 1 : unlocked);
    // Saved at once so that a crash later in the session does not take the unlocked level away.
    ty::PlayerPrefs::Save();
    LevelManager::onUnlocksChanged.Invoke(keys::Read(keys::kUnlockedLevels));
}

// Operations and fields are registered under these strings, which match the member names letter
// for letter, odd spellings included. Renaming one breaks whatever refers to it by name.
TY_REFLECT(MainMenu) {
    r.Instance(&MainMenu::instance);
    r.Op("ShowRateusPanel", &MainMenu::ShowRateusPanel);
    r.Op("HideRateusPanel", &MainMenu::HideRateusPanel);
    r.Op("ShowSettignsPanel", &MainMenu::ShowSettignsPanel);
    r.Op("HideSettingsPanel", &MainMenu::HideSettingsPanel);
    r.Op("ShowTruckSelection", &MainMenu::ShowTruckSelection);
    r.Op("HideTruckSelection", &MainMenu::HideTruckSelection);
    r.Op("ShowModeSelection", &MainMenu::ShowModeSelection);
    r.Op("HideModeSelection", &MainMenu::HideModeSelection);
    r.Op("ShowLevelSelectionPanel", &MainMenu::ShowLevelSelectionPanel);
    r.Op("HideLevelSelectionPanel", &MainMenu::HideLevelSelectionPanel);
    r.Op("ShowPrivacyPolicyPanel", &MainMenu::ShowPrivacyPolicyPanel);
    r.Op("HidePrivacyPolicyPanel", &MainMenu::HidePrivacyPolicyPanel);
    r.Op("Quit", &MainMenu::Quit);
    r.Op("No", &MainMenu::No);
    r.Op("Yes", &MainMenu::Yes);
    r.Op("DisplayCoinsInTopBar", &MainMenu::DisplayCoinsInTopBar);
    r.Op("ChangeControles", &MainMenu::ChangeControles);
    r.Op("ShowMessage", &MainMenu::ShowMessage);
    r.Op("HideMessagePanel", &MainMenu::HideMessagePanel);
    r.Op("RateusButton", &MainMenu::RateusButton);
    r.Op("MoreButton", &MainMenu::MoreButton);
    r.Op("PrivacyPolicy", &MainMenu::PrivacyPolicy);
    r.Op("Adslink", &MainMenu::Adslink);
    r.Op("watch_Rewarded_video", &MainMenu::watch_Rewarded_video);
    r.Op("Give_reward", &MainMenu::Give_reward);
    r.Field("MainPanel", &MainMenu::MainPanel);
    r.Field("RateusPanel", &MainMenu::RateusPanel);
    r.Field("SettingsPanel", &MainMenu::SettingsPanel);
    r.Field("truckselectionPanel", &MainMenu::truckselectionPanel);
    r.Field("modeSelectionPanel", &MainMenu::modeSelectionPanel);
    r.Field("levelSelectionPanel", &MainMenu::levelSelectionPanel);
    r.Field("QuitePanel", &MainMenu::QuitePanel);
    r.Field("loadingPanel", &MainMenu::loadingPanel);
    r.Field("loadingSlider", &MainMenu::loadingSlider);
    r.Field("MessagePanel", &MainMenu::MessagePanel);
    r.Field("message_txt", &MainMenu::message_txt);
    r.Field("privacyPolicyPanel", &MainMenu::privacyPolicyPanel);
    r.Field("SelectedImagebg", &MainMenu::SelectedImagebg);
    r.Field("coinsamount", &MainMenu::coinsamount);
    r.Field("canvas", &MainMenu::canvas);
    r.Field("MainPanelCam", &MainMenu::MainPanelCam);
    r.Field("GarageCam", &MainMenu::GarageCam);
    r.Field("storeDetailsUrl", &MainMenu::storeDetailsUrl);
    r.Field("publisherUrl", &MainMenu::publisherUrl);
    r.Field("privacyPolicyUrl", &MainMenu::privacyPolicyUrl);
}
