#pragma once
// The ad settings store: holds the build's configured ad identifiers and house-ad addresses,
// writes the first-run defaults (or the published test identifiers in test mode), starts the
// ad networks from the stored identifiers, switches on remote configuration, and copies the
// remote values into the preference store the frame after a successful fetch.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class adInitialize : public ty::Component {
public:
    static inline ty::Ref<adInitialize> Instance;

    // Configured per build (assets/ads.json, handed over by the boot scene).
    std::string AppID;
    std::string BannerId;
    std::string AdmobRect;
    std::string AdmobRect1;
    std::string NativeID, NativeID1, NativeID2;
    std::string InterstitialId;
    std::string SplashInterstitial;
    std::string LoadinInterstitial;
    std::string CompleteInterstitial;
    std::string PauseInterstitial;
    std::string unityid;
    std::string admobRewardedVideo;
    std::string BannerURL;
    std::string RectURL;
    std::string BannerClickURL;
    std::string RectClickURL;
    // The one image URL test mode writes and downloads.
    std::string defaultImageUrl;
    // The remote-configuration component on the ad manager's object, enabled by the network
    // start-up (set by the scene).
    ty::Ref<ty::Component> remoteConfig;
    bool Test_ads = false;
    // Set when activated remote values wait to be copied into the store.
    bool Status = false;

    void Awake() override;
    void Update() override;

    void InitializeIDs();
    void UpdatePreferences();

    // A configured field by its name (the ad key table's "configured" column).
    std::string Configured(const char* field) const;
    void SetConfigured(const char* field, const std::string& value);

private:
    void WriteTestValues();
    void WriteFirstRunDefaults();
    ty::Routine wait();
    bool statusSeen_ = false;
};
