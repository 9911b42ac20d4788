// The ad settings store: the declared key table, first-run defaults, test mode, the remote copy.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdKeys.h"
#include "ads/AdsFixture.h"
#include "platform/core/Task.h"
#include "platform/storage/PlayerPrefs.h"
#include "remote_config/MyFireBaseRemoteConfig.h"

using tytest::AdsFixture;
using ty::PlayerPrefs;

namespace {

// Keeps the table's order, so comparing the result with a list checks order as well as membership.
// The lambdas passed in must capture nothing, or they would not convert to the function pointer.
std::vector<std::string> KeysWhere(bool (*pick)(const adkeys::AdKey&)) {
    std::vector<std::string> out;
    for (const auto& k : adkeys::Table())
        if (pick(k)) out.push_back(k.key);
    return out;
}

}  // namespace

// Pins the table's contents block by block. Adding, moving or renaming a row means editing the
// matching list here, and spelling counts: "Admobbanner", "Admobebanner" and "AdmobBanner" are
// three different keys.
TEST(AdKeyTable, OrdersOfTheBlocksAndTheCopyComeFromOneTable) {
    const std::vector<std::string> flags = {
        "MainMenu", "SettingPanel", "Store", "MapSelection", "levelPanel", "Loading", "GameWin", "GameFail",
        "Admobbanner", "Native_Exit", "Native_GameWin", "Native_GameFail", "Native_Pause", "Native_MainPanel",
        "Native_splash", "Native_MapPanel", "Native_Setting", "Native_LevelPanel", "Native_loading", "GamePause",
        "ExitPanel"};
    EXPECT_EQ(KeysWhere([](const adkeys::AdKey& k) { return k.block == adkeys::Block::Flag; }), flags);

    const std::vector<std::string> ids = {
        "Admobebanner", "Interstitial", "SplashInterstitial", "LoadingInterstitial", "CompleteInterstitial",
        "PauseInterstitial", "AdmobRewarded", "AdmobRect", "AdmobRect1", "unity", "BannerclickURL",
        "RectclickURL", "BannerURL", "RectURL", "native", "native1", "native2"};
    EXPECT_EQ(KeysWhere([](const adkeys::AdKey& k) { return k.block == adkeys::Block::Identifier; }), ids);

    // The copy order is the whole flag block followed by 23 more keys. "Admobebanner" is an
    // identifier above but is left out here, which a later test relies on.
    std::vector<std::string> copy = flags;
    for (const char* k : {"AdmobBanner", "FacebookBanner", "APPID", "Interstitial", "SplashInterstitial",
                          "LoadingInterstitial", "CompleteInterstitial", "PauseInterstitial", "AdmobRewarded",
                          "AdmobRect", "AdmobRect1", "unity", "FbBanner", "FbRect", "FbInterstitial",
                          "BannerclickURL", "RectclickURL", "BannerURL", "RectURL", "native", "native1", "native2",
                          "InterstitialMinGap"})
        copy.push_back(k);
    const auto copied = KeysWhere([](const adkeys::AdKey& k) { return k.remoteCopy; });
    EXPECT_EQ(copied, copy);
    // 21 flags plus 23 others. The literal still catches a key added to both the table and the
    // list by accident.
    EXPECT_EQ(copied.size(), 44u);

    // 22 flag parameters and 18 identifiers carry a registered default, and so does our own gap
    // ("0"); four do not.
    EXPECT_EQ(KeysWhere([](const adkeys::AdKey& k) { return k.remoteDefault == adkeys::RemoteDefault::True; }).size(), 22u);
    // These counts run over the whole table, not only over the 44 copied rows.
    EXPECT_EQ(KeysWhere([](const adkeys::AdKey& k) { return k.remoteDefault == adkeys::RemoteDefault::Field; }).size(), 18u);
    EXPECT_EQ(KeysWhere([](const adkeys::AdKey& k) { return k.remoteDefault == adkeys::RemoteDefault::Zero; }),
              std::vector<std::string>{"InterstitialMinGap"});
}

// Covers a normal start with test ads off: the marker is set, the identifiers are stored and
// nothing is left unsaved.
TEST_F(AdsFixture, FirstRunWritesTheDefaultsOnceAndSaves) {
    Boot();
    EXPECT_EQ(PlayerPrefs::GetInt("firsttime"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("APPID"), "ca-app-pub-1234567890123456~1111111111");
    EXPECT_EQ(PlayerPrefs::GetString("BannerclickURL"), "https://house.example.com/banner-click");
    EXPECT_EQ(PlayerPrefs::GetString("RectclickURL"), "https://house.example.com/rect-click");
    EXPECT_FALSE(store.dirty()) << "the first-run defaults are saved";
    // Checked with `HasKey` because a key can exist and hold an empty string, as the remote copy
    // shows for "FbBanner".
    for (const char* absent : {"FacebookBanner", "AdmobBanner", "Native_Store", "FbBanner", "ClickURL"})
        EXPECT_FALSE(PlayerPrefs::HasKey(absent)) << absent;
    // Status is the trigger for the remote copy, so a fresh boot must not leave it raised.
    EXPECT_FALSE(adInitialize::Instance->Status);
}

// The flag has to be set before `Boot`, which does the writing. Test mode leaves the first-run
// marker unset.
TEST_F(AdsFixture, TestModeWritesThePublishedIdentifiersAndTheTestPicture) {
    testAds = true;
    Boot();
    EXPECT_FALSE(PlayerPrefs::HasKey("firsttime"));
    EXPECT_EQ(PlayerPrefs::GetString("APPID"), adkeys::kTestAppId);
    // The three banner-type slots share one test unit, and the five interstitial slots below share
    // another.
    for (const char* k : {"Admobebanner", "AdmobRect", "AdmobRect1"})
        EXPECT_EQ(PlayerPrefs::GetString(k), adkeys::kTestBannerUnit) << k;
    for (const char* k : {"Interstitial", "SplashInterstitial", "LoadingInterstitial", "CompleteInterstitial",
                          "PauseInterstitial"})
        EXPECT_EQ(PlayerPrefs::GetString(k), adkeys::kTestInterstitialUnit) << k;
    EXPECT_EQ(PlayerPrefs::GetString("AdmobRewarded"), adkeys::kTestRewardedUnit);
    // "ClickURL" is written only on this path; the normal first run above leaves it absent.
    for (const char* k : {"BannerURL", "RectURL", "ClickURL"})
        EXPECT_EQ(PlayerPrefs::GetString(k), "https://house.example.com/test.png") << k;
    EXPECT_EQ(PlayerPrefs::GetString("unity"), "1234567");
    EXPECT_EQ(PlayerPrefs::GetString("MainMenu"), "true");
}

// Follows a remote value through its stages: scripted, fetched, activated, then copied into the
// preferences once Status is raised. The second half repeats the trigger in test mode, where
// nothing may happen.
TEST_F(AdsFixture, RemoteCopyRunsTheFrameAfterStatusIsSetAndOnlyOutsideTestMode) {
    Boot();
    ty::remote::RemoteConfig::SetDefaults({{"GameWin", "true"}});
    ty::remote::RemoteConfig::ScriptValues({{"GameWin", "false"}, {"Admobebanner", "remote-banner"}});
    auto fetch = ty::remote::RemoteConfig::FetchAsync(std::chrono::seconds(0));
    // Waits in real time without stepping the engine, for roughly half a second at most (100 x 5
    // ms).
    for (int i = 0; i < 100 && !fetch.IsCompleted(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Stops the test here if the fetch is late, since activating without it would make the later
    // checks misleading.
    ASSERT_TRUE(fetch.IsCompleted());
    ty::remote::RemoteConfig::ActivateFetched();
    adInitialize::Instance->Status = true;
    Step();
    EXPECT_EQ(PlayerPrefs::GetString("GameWin"), "true") << "not in the frame that saw Status";
    // The first step only notices Status; the copy itself lands in this one.
    Step();
    EXPECT_EQ(PlayerPrefs::GetString("GameWin"), "false");
    EXPECT_EQ(PlayerPrefs::GetString("FbBanner"), "") << "no default: written as the service reports it";
    EXPECT_TRUE(PlayerPrefs::HasKey("FbBanner"));
    // The remote side does offer a value for this key, so the check proves that the copy skips it.
    EXPECT_NE(PlayerPrefs::GetString("Admobebanner"), "remote-banner") << "the banner unit is never copied";
    // The copy lowers Status again when it runs, so each raise gives one copy, and it saves what
    // it wrote.
    EXPECT_FALSE(adInitialize::Instance->Status);
    EXPECT_FALSE(store.dirty());

    adInitialize::Instance->Test_ads = true;
    adInitialize::Instance->Status = true;
    // Put back to "true" because the active remote value is still "false": a copy that wrongly ran
    // would show. Three steps are one more than the copy needed above.
    PlayerPrefs::SetString("GameWin", "true");
    Step(3);
    EXPECT_EQ(PlayerPrefs::GetString("GameWin"), "true");
    // Status staying raised shows that test mode does not even consume the trigger.
    EXPECT_TRUE(adInitialize::Instance->Status);
}

// This client works on the remote service alone: it fetches and activates, but leaves the stored
// preferences as the first run wrote them.
TEST_F(AdsFixture, SmallRemoteClientFetchesActivatesAndCopiesNothing) {
    Boot();
    ty::remote::RemoteConfig::ScriptValues({{"Native_GameWin", "false"}});
    auto& client = engine->FindObjectByName("AdsManager")->AddComponent<MyFireBaseRemoteConfig>();
    Step(2);
    EXPECT_EQ(*client.dependencyStatus, ty::analytics::DependencyStatus::Available);
    EXPECT_TRUE(Logged("Remote config ready!"));
    // Logged before activation, so it shows the old value although "false" is already scripted.
    EXPECT_TRUE(Logged("Fetched Data: true")) << "the value active before the fetch";
    EXPECT_TRUE(Logged("Fetch completed successfully!"));
    EXPECT_EQ(ty::remote::RemoteConfig::GetValue("Native_GameWin"), "false") << "activated";
    EXPECT_EQ(PlayerPrefs::GetString("Native_GameWin"), "true") << "nothing copied";
    // Logs the value active now, which the fetch has since changed from true to false.
    client.ShowData();
    EXPECT_TRUE(Logged("Fetched Data: false"));

    // Scripted before the second client is added, so that its start-up sees the failure. Each
    // client keeps its own status, hence a new component rather than reuse of the first.
    ty::analytics::Analytics::ScriptDependencyStatus(ty::analytics::DependencyStatus::UnavailableUpdating);
    auto& second = engine->FindObjectByName("AdsManager")->AddComponent<MyFireBaseRemoteConfig>();
    Step(2);
    EXPECT_EQ(*second.dependencyStatus, ty::analytics::DependencyStatus::UnavailableUpdating);
    EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableUpdating"));
}
