/*
 * Describes the ad preferences as one table of rows, so that code handling them can walk Table()
 * instead of naming each key. A row ties a key to its block, the adInitialize field that holds its
 * value, its test identifier and its remote default. Small builder functions fill in the rows of
 * each kind, and TestIdentifier turns a row's test kind into the actual text. IsOn is the one
 * reader of the stored values here and decides what counts as a switched-on flag.
 */
#include "ads/AdKeys.h"

#include "ads/adInitialize.h"
#include "platform/storage/PlayerPrefs.h"

namespace adkeys {

namespace {

// The builders fill AdKey by position, so a change to the order of its members must be made in all
// of them and in the rows written out in full. A flag has no adInitialize field and defaults to
// true remotely.
constexpr AdKey Flag(const char* key) {
    return {key, Block::Flag, nullptr, TestId::None, false, true, RemoteDefault::True};
}
// An identifier takes its remote default from its own field. Passing false for remoteCopy, as the
// banner unit does, keeps remote configuration from replacing the stored value.
constexpr AdKey Id(const char* key, std::string adInitialize::*field, TestId test = TestId::None,
                   bool remoteCopy = true) {
    return {key, Block::Identifier, field, test, false, remoteCopy, RemoteDefault::Field};
}
// Differs from Id in the fifth value, which is true here, and in never having a test identifier.
constexpr AdKey Address(const char* key, std::string adInitialize::*field) {
    return {key, Block::Identifier, field, TestId::None, true, true, RemoteDefault::Field};
}
// For keys with no adInitialize field and no block; unless a row names a default, there is none.
constexpr AdKey RemoteOnly(const char* key, RemoteDefault def = RemoteDefault::None) {
    return {key, Block::None, nullptr, TestId::None, false, true, def};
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
    {kAppId, Block::None, &adInitialize::AppID, TestId::App, false, true, RemoteDefault::Field},
    // The banner unit keeps its first-run value whatever remote configuration says.
    Id(kBannerUnit, &adInitialize::BannerId, TestId::Banner, false),
    Id(kInterstitial, &adInitialize::InterstitialId, TestId::Interstitial),
    Id(kSplashInterstitial, &adInitialize::SplashInterstitial, TestId::Interstitial),
    Id(kLoadingInterstitial, &adInitialize::LoadinInterstitial, TestId::Interstitial),
    Id(kCompleteInterstitial, &adInitialize::CompleteInterstitial, TestId::Interstitial),
    Id(kPauseInterstitial, &adInitialize::PauseInterstitial, TestId::Interstitial),
    Id(kRewarded, &adInitialize::admobRewardedVideo, TestId::Rewarded),
    Id(kRect, &adInitialize::AdmobRect, TestId::Banner),
    Id(kRect1, &adInitialize::AdmobRect1, TestId::Banner),
    Id(kUnity, &adInitialize::unityid),
    RemoteOnly(kFbBanner), RemoteOnly(kFbRect), RemoteOnly(kFbInterstitial),
    Id(kBannerClickUrl, &adInitialize::BannerClickURL),
    Id(kRectClickUrl, &adInitialize::RectClickURL),
    Address(kBannerUrl, &adInitialize::BannerURL),
    Address(kRectUrl, &adInitialize::RectURL),
    Id(kNative, &adInitialize::NativeID),
    Id(kNative1, &adInitialize::NativeID1),
    Id(kNative2, &adInitialize::NativeID2),
    RemoteOnly(kInterstitialMinGap, RemoteDefault::Zero),
    // Written in test mode only, read by nobody.
    {kClickUrl, Block::None, nullptr, TestId::None, true, false, RemoteDefault::None},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and copies nothing.
std::span<const AdKey> Table() { return kTable; }

// There is no default case, which lets a compiler warn when a new TestId is not handled. None
// falls through to the empty string.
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

// Only these two exact spellings count as on: "TRUE", "1" and an empty value are all off.
bool IsOn(const std::string& flagKey) {
    // Read twice, as the placement rule is written: "true", else "True".
    return ty::PlayerPrefs::GetString(flagKey) == "true" || ty::PlayerPrefs::GetString(flagKey) == "True";
}

}  // namespace adkeys
