#include "ads/AdKeys.h"


namespace adkeys {

namespace {

constexpr AdKey Flag(const Key& key) {
    return {key.name, Block::Flag, nullptr, TestId::None, false, true, RemoteDefault::True};
}
constexpr AdKey Id(const Key& key, const char* field, TestId test = TestId::None, bool remoteCopy = true) {
    return {key.name, Block::Identifier, field, test, false, remoteCopy, RemoteDefault::Field};
}
constexpr AdKey Address(const Key& key, const char* field) {
    return {key.name, Block::Identifier, field, TestId::None, true, true, RemoteDefault::Field};
}
constexpr AdKey RemoteOnly(const Key& key, RemoteDefault def = RemoteDefault::None) {
    return {key.name, Block::None, nullptr, TestId::None, false, true, def};
}

const AdKey kTable[] = {
    Flag(kMainMenu), Flag(kSettingPanel), Flag(kStore), Flag(kMapSelection), Flag(kLevelPanel),
    Flag(kLoading), Flag(kGameWin), Flag(kGameFail), Flag(kAdmobbanner), Flag(kNativeExit),
    Flag(kNativeGameWin), Flag(kNativeGameFail), Flag(kNativePause), Flag(kNativeMainPanel),
    Flag(kNativeSplash), Flag(kNativeMapPanel), Flag(kNativeSetting), Flag(kNativeLevelPanel),
    Flag(kNativeLoading), Flag(kGamePause), Flag(kExitPanel),
    RemoteOnly(kAdmobBannerRemote, RemoteDefault::True),
    RemoteOnly(kFacebookBanner),
    // "APPID" is written before the identifier block, by its own step.
    {kAppId.name, Block::None, "AppID", TestId::App, false, true, RemoteDefault::Field},
    // The banner unit keeps its first-run value whatever remote configuration says.
    Id(kBannerUnit, "BannerId", TestId::Banner, false),
    Id(kInterstitial, "InterstitialId", TestId::Interstitial),
    Id(kSplashInterstitial, "SplashInterstitial", TestId::Interstitial),
    Id(kLoadingInterstitial, "LoadinInterstitial", TestId::Interstitial),
    Id(kCompleteInterstitial, "CompleteInterstitial", TestId::Interstitial),
    Id(kPauseInterstitial, "PauseInterstitial", TestId::Interstitial),
    Id(kRewarded, "admobRewardedVideo", TestId::Rewarded),
    Id(kRect, "AdmobRect", TestId::Banner),
    Id(kRect1, "AdmobRect1", TestId::Banner),
    Id(kUnity, "unityid"),
    RemoteOnly(kFbBanner), RemoteOnly(kFbRect), RemoteOnly(kFbInterstitial),
    Id(kBannerClickUrl, "BannerClickURL"),
    Id(kRectClickUrl, "RectClickURL"),
    Address(kBannerUrl, "BannerURL"),
    Address(kRectUrl, "RectURL"),
    Id(kNative, "NativeID"),
    Id(kNative1, "NativeID1"),
    Id(kNative2, "NativeID2"),
    RemoteOnly(kInterstitialMinGap, RemoteDefault::Zero),
    // Written in test mode only, read by nobody.
    {kClickUrl.name, Block::None, nullptr, TestId::None, true, false, RemoteDefault::None},
};

}  // namespace

std::span<const AdKey> Table() { return kTable; }

const char* TestIdentifier(TestId id) {
    switch (id) {
        case TestId::App: return kTestAppId;
        case TestId::Banner: return kTestBannerUnit;
        case TestId::Interstitial: return kTestInterstitialUnit;
        case TestId::Rewarded: return kTestRewardedUnit;
        case TestId::None: break;
    }
    return "";
}

bool IsOn(const Key& flag) {
    // Read twice, as the placement rule is written: "true", else "True".
    return std::string(Read(flag)) == "true" || std::string(Read(flag)) == "True";
}

}  // namespace adkeys
