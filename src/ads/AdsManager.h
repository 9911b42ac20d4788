#pragma once
// The ad network manager's face towards the game: the pending reward, rewarded video, the
// second rectangle and analytics events. Until the ad layer exists, the operations only log;
// LogEvent already writes its real line.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class AdsManager : public ty::Component {
public:
    static inline ty::Ref<AdsManager> Instance;
    // Pending reward: 0 none, 1 revive, 2 coins, 3 unlock the next level.
    int Option = 0;

    void Awake() override;

    void InitAdmobRect1(std::string adUnitId);
    void ShowRewardedAd();
    void LogEvent(std::string eventName);
};
