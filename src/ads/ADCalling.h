#pragma once
// The per-screen ad placement hooks. Until the ad layer exists each hook only writes one log
// line naming itself, so the screens that call them can already be built and tested.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ADCalling : public ty::Component {
public:
    static inline ty::Ref<ADCalling> Instance;

    void Awake() override;

    // Level scene.
    void DestroyMenuAd();
    void GameWinPanel();
    void GameFailPanel();
    void GamePausePanel();
    void Resume();
    void Home();
    // Menu scene.
    void SettingPanel();
    void MenuBack();
    void MapPanel();
    void ExitPanel();
    void LoadingPanel();
};
