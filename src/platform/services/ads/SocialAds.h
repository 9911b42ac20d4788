#pragma once
// The social ad network (simulated on a desktop), reached through three wrapper components, each
// registered in its static instance when it awakes. The banner (50 high) and the rectangle
// (250 high) wrappers dispose of what they hold, create a new view for the placement and show it
// at their own place once it has loaded; the interstitial wrapper loads, and shows only what has
// loaded. Load results arrive from the network's thread and are applied on the main thread.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty::ads {

class SocialBanner : public Component {
public:
    static inline Ref<SocialBanner> Instance;
    void Awake() override;
    void OnDestroy() override;
    void LoadBanner(const std::string& placementId);
    bool HasBannerView() const;
    void DisposeBanner();
    bool IsShownOnScreen() const;
    struct State;

private:
    std::shared_ptr<State> s_;
};

class SocialRect : public Component {
public:
    static inline Ref<SocialRect> Instance;
    void Awake() override;
    void OnDestroy() override;
    void LoadRect(const std::string& placementId);
    bool HasRectView() const;
    void DisposeRect();
    bool IsShownOnScreen() const;

private:
    std::shared_ptr<SocialBanner::State> s_;
};

class SocialInterstitial : public Component {
public:
    static inline Ref<SocialInterstitial> Instance;
    void Awake() override;
    void OnDestroy() override;
    void LoadInterstitial(const std::string& placementId);
    bool IsLoaded() const;
    void ShowInterstitial();  // only when loaded

private:
    std::shared_ptr<SocialBanner::State> s_;
};

}  // namespace ty::ads
