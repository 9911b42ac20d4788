#pragma once
// The per-screen ad placement rules: each screen calls one hook as it opens or closes; the hook
// reads that screen's placement flags afresh and asks AdsManager for the interstitial, banner
// and rectangle they allow, then sends the screen's event. Its one piece of state: when the last
// full-screen ad left the screen, for the remote "InterstitialMinGap" (seconds that must pass
// before a placement may ask for the next interstitial; 0 or absent: the placements as written).
#include "ads/KeepAcrossLoads.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ADCalling : public ty::Component {
public:
    static inline FoundInstance<ADCalling, true> Instance;

    void Awake() override;
    void Update() override;
    // The stored "InterstitialMinGap" in seconds; 0 when absent or not a non-negative number.
    static double MinGapSeconds();

    // Screen hooks.
    void MainPanel();
    void SettingPanel();
    void Store();
    void MapPanel();
    void LevelPanel();
    void LoadingPanel();
    void GameWinPanel();
    void GameFailPanel();
    void GamePausePanel();
    void ExitPanel();
    // Banner hooks.
    void AdmobBanner();
    void FbBanner();
    // Rectangle hooks: the first rectangle on menu screens, the second on level screens.
    void NativeMainPanel();
    void NativeSplash();
    void NativeSettingPanel();
    void NativeStorePanel();
    void NativeMapPanel();
    void NativeLevelPanel();
    void NativeLoadingPanel();
    void NativeExitPanel();
    void NativeGameWinPanel();
    void NativeGameFailPanel();
    void NativeGamePausePanel();
    // Hooks without a flag.
    void MenuBack();
    void Resume();
    void Home();
    void DestroyGamePlayAd();
    void DestroyMenuAd();
    void InitializeAdmobRect1();
    void InitializeInterstitial();
    void InitializeAdmobbanner();

private:
    // The placement's flag is on and the gap since the last full-screen ad has passed.
    bool FullScreenAllowed(const char* flagKey) const;
    double lastFullScreenAt_ = -1.0;  // unscaled seconds; < 0: none yet
};
