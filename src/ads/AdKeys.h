#pragma once
// The ad keys of the preference store: the one place their texts are written. Every ad key holds
// a string (read default ""), except the first-run marker "firsttime" (int, read default 0).
//
// The table lists each key once, in the order of the remote copy, with:
//   block       the first-run block that writes it: the flag block ("true") or the identifier
//               block (the configured field); none for the others
//   field       the adInitialize field that configures it (identifier block, "APPID", and the
//               remote default of an identifier parameter)
//   testId      the published test identifier that replaces that field in test mode
//   testWrite   test mode writes it with the default image URL ("BannerURL", "RectURL",
//               "ClickURL"), after the blocks
//   remoteCopy  the remote copy overwrites it with the parameter of the same name
//   remoteDefault  the default registered for the parameter of that name ("true" for flags,
//               the field's value for identifiers, "0" for the gap, none)
// The orders of the flag block, the identifier block and the remote copy are the table's order
// filtered by those columns.
#include <span>
#include <string>

class adInitialize;

namespace adkeys {

// Placement flags.
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kSettingPanel = "SettingPanel";
inline constexpr const char* kStore = "Store";
inline constexpr const char* kMapSelection = "MapSelection";
inline constexpr const char* kLevelPanel = "levelPanel";
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kGameWin = "GameWin";
inline constexpr const char* kGameFail = "GameFail";
inline constexpr const char* kAdmobbanner = "Admobbanner";
inline constexpr const char* kNativeExit = "Native_Exit";
inline constexpr const char* kNativeGameWin = "Native_GameWin";
inline constexpr const char* kNativeGameFail = "Native_GameFail";
inline constexpr const char* kNativePause = "Native_Pause";
inline constexpr const char* kNativeMainPanel = "Native_MainPanel";
inline constexpr const char* kNativeSplash = "Native_splash";
inline constexpr const char* kNativeMapPanel = "Native_MapPanel";
inline constexpr const char* kNativeSetting = "Native_Setting";
inline constexpr const char* kNativeLevelPanel = "Native_LevelPanel";
inline constexpr const char* kNativeLoading = "Native_loading";
inline constexpr const char* kGamePause = "GamePause";
inline constexpr const char* kExitPanel = "ExitPanel";
// Flags no first-run block writes.
inline constexpr const char* kAdmobBannerRemote = "AdmobBanner";  // remote only, read by nobody
inline constexpr const char* kFacebookBanner = "FacebookBanner";
inline constexpr const char* kNativeStore = "Native_Store";       // written by nobody
// Our own parameter: seconds between two full-screen ads (default "0": the placements as written).
inline constexpr const char* kInterstitialMinGap = "InterstitialMinGap";

// Identifiers and addresses.
inline constexpr const char* kAppId = "APPID";
inline constexpr const char* kBannerUnit = "Admobebanner";
inline constexpr const char* kInterstitial = "Interstitial";
inline constexpr const char* kSplashInterstitial = "SplashInterstitial";
inline constexpr const char* kLoadingInterstitial = "LoadingInterstitial";
inline constexpr const char* kCompleteInterstitial = "CompleteInterstitial";
inline constexpr const char* kPauseInterstitial = "PauseInterstitial";
inline constexpr const char* kRewarded = "AdmobRewarded";
inline constexpr const char* kRect = "AdmobRect";
inline constexpr const char* kRect1 = "AdmobRect1";
inline constexpr const char* kUnity = "unity";
inline constexpr const char* kFbBanner = "FbBanner";
inline constexpr const char* kFbRect = "FbRect";
inline constexpr const char* kFbInterstitial = "FbInterstitial";
inline constexpr const char* kBannerClickUrl = "BannerclickURL";
inline constexpr const char* kRectClickUrl = "RectclickURL";
inline constexpr const char* kBannerUrl = "BannerURL";
inline constexpr const char* kRectUrl = "RectURL";
inline constexpr const char* kNative = "native";
inline constexpr const char* kNative1 = "native1";
inline constexpr const char* kNative2 = "native2";
inline constexpr const char* kClickUrl = "ClickURL";
// First-run marker (int).
inline constexpr const char* kFirstTime = "firsttime";

enum class Block { None, Flag, Identifier };
enum class TestId { None, App, Banner, Interstitial, Rewarded };
enum class RemoteDefault { None, True, Field, Zero };

struct AdKey {
    const char* key;
    Block block;
    std::string adInitialize::*field;  // nullptr when no field configures it
    TestId testId;
    bool testWrite;  // written with the default image URL in test mode
    bool remoteCopy;
    RemoteDefault remoteDefault;
};

std::span<const AdKey> Table();

// The published test identifiers of the primary ad network.
inline constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
inline constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
const char* TestIdentifier(TestId id);

// A placement flag is on when it holds exactly "true" or "True".
bool IsOn(const std::string& flagKey);

}  // namespace adkeys
