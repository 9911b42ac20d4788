#pragma once
// The build's ad configuration, assets/ads.json: the identifiers and house-ad addresses handed
// to the ad settings store, the slots' screen positions, the social network's placement ids, the
// test device of the targeted request, the test-mode picture and the remote configuration's
// debug switch. Test mode itself is the build setting "test_ads".
#include <string>

namespace content {

struct AdConfig {
    // adInitialize's fields, by their names.
    std::string AppID, BannerId, AdmobRect, AdmobRect1, NativeID, NativeID1, NativeID2, InterstitialId,
        SplashInterstitial, LoadinInterstitial, CompleteInterstitial, PauseInterstitial, unityid,
        admobRewardedVideo, BannerURL, RectURL, BannerClickURL, RectClickURL;
    std::string defaultImageUrl;
    int Banner = 1, Native1 = 3, Native2 = 3;  // BannerPos values
    std::string FbBannerID, FbRectID, FbInterstitialID;
    std::string testDeviceId;
    bool isDebugLog = false;
};

// Validates as it reads: false with `error` naming the file, the JSON path and the fault.
bool LoadAdConfig(const std::string& path, AdConfig& out, std::string& error);

// The configuration of the running game (assets/ads.json, read once). A broken file is logged
// as an error and gives empty identifiers (the networks then refuse every load, and the game
// plays on without network ads).
const AdConfig& Ads();

}  // namespace content
