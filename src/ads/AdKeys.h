#pragma once
// The ad keys of the preference store: the one place their texts are written. Every ad key holds
// a string (read default ""), except the first-run marker "firsttime" (int, read default 0).
//
// The table lists each key once, in the order of the remote copy, with:
//   block       the first-run column: the first-run block that writes it, the flag block
//               ("true") or the identifier block (the configured field); none for the others
//   configured  the name of the adInitialize field that configures it (identifier block,
//               "APPID", and the remote default of an identifier parameter)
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

#include "platform/storage/PrefKey.h"

namespace adkeys {

using Key = ty::prefs::Key<const char*>;
using ty::prefs::Read;
using ty::prefs::Write;
// The first-run defaults, the test values and the remote copy are all written by adInitialize.
inline constexpr const char* kWriter = "adInitialize";

// Placement flags.
inline constexpr Key kMainMenu{"MainMenu", "", kWriter};
inline constexpr Key kSettingPanel{"SettingPanel", "", kWriter};
inline constexpr Key kStore{"Store", "", kWriter};
inline constexpr Key kMapSelection{"MapSelection", "", kWriter};
inline constexpr Key kLevelPanel{"levelPanel", "", kWriter};
inline constexpr Key kLoading{"Loading", "", kWriter};
inline constexpr Key kGameWin{"GameWin", "", kWriter};
inline constexpr Key kGameFail{"GameFail", "", kWriter};
inline constexpr Key kAdmobbanner{"Admobbanner", "", kWriter};
inline constexpr Key kNativeExit{"Native_Exit", "", kWriter};
inline constexpr Key kNativeGameWin{"Native_GameWin", "", kWriter};
inline constexpr Key kNativeGameFail{"Native_GameFail", "", kWriter};
inline constexpr Key kNativePause{"Native_Pause", "", kWriter};
inline constexpr Key kNativeMainPanel{"Native_MainPanel", "", kWriter};
inline constexpr Key kNativeSplash{"Native_splash", "", kWriter};
inline constexpr Key kNativeMapPanel{"Native_MapPanel", "", kWriter};
inline constexpr Key kNativeSetting{"Native_Setting", "", kWriter};
inline constexpr Key kNativeLevelPanel{"Native_LevelPanel", "", kWriter};
inline constexpr Key kNativeLoading{"Native_loading", "", kWriter};
inline constexpr Key kGamePause{"GamePause", "", kWriter};
inline constexpr Key kExitPanel{"ExitPanel", "", kWriter};
// Flags no first-run block writes.
inline constexpr Key kAdmobBannerRemote{"AdmobBanner", "", kWriter};  // remote only, read by nobody
inline constexpr Key kFacebookBanner{"FacebookBanner", "", kWriter};
inline constexpr Key kNativeStore{"Native_Store", "", kWriter};       // written by nobody
// Our own parameter: seconds between two full-screen ads (default "0": the placements as written).
inline constexpr Key kInterstitialMinGap{"InterstitialMinGap", "", kWriter};

// Identifiers and addresses.
inline constexpr Key kAppId{"APPID", "", kWriter};
inline constexpr Key kBannerUnit{"Admobebanner", "", kWriter};
inline constexpr Key kInterstitial{"Interstitial", "", kWriter};
inline constexpr Key kSplashInterstitial{"SplashInterstitial", "", kWriter};
inline constexpr Key kLoadingInterstitial{"LoadingInterstitial", "", kWriter};
inline constexpr Key kCompleteInterstitial{"CompleteInterstitial", "", kWriter};
inline constexpr Key kPauseInterstitial{"PauseInterstitial", "", kWriter};
inline constexpr Key kRewarded{"AdmobRewarded", "", kWriter};
inline constexpr Key kRect{"AdmobRect", "", kWriter};
inline constexpr Key kRect1{"AdmobRect1", "", kWriter};
inline constexpr Key kUnity{"unity", "", kWriter};
inline constexpr Key kFbBanner{"FbBanner", "", kWriter};
inline constexpr Key kFbRect{"FbRect", "", kWriter};
inline constexpr Key kFbInterstitial{"FbInterstitial", "", kWriter};
inline constexpr Key kBannerClickUrl{"BannerclickURL", "", kWriter};
inline constexpr Key kRectClickUrl{"RectclickURL", "", kWriter};
inline constexpr Key kBannerUrl{"BannerURL", "", kWriter};
inline constexpr Key kRectUrl{"RectURL", "", kWriter};
inline constexpr Key kNative{"native", "", kWriter};
inline constexpr Key kNative1{"native1", "", kWriter};
inline constexpr Key kNative2{"native2", "", kWriter};
inline constexpr Key kClickUrl{"ClickURL", "", kWriter};
// First-run marker (int).
inline constexpr ty::prefs::Key<int> kFirstTime{"firsttime", 0, kWriter, 1};

enum class Block { None, Flag, Identifier };
enum class TestId { None, App, Banner, Interstitial, Rewarded };
enum class RemoteDefault { None, True, Field, Zero };

struct AdKey {
    const char* key;
    Block block;
    const char* configured;  // nullptr when no field configures it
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
bool IsOn(const Key& flag);

}  // namespace adkeys
