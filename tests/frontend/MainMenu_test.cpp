/*
 * Drives the built menu scene by calling its operations or tapping its buttons, then compares the
 * visible panels, labels, cameras and sound sources with the values left in the preferences. The
 * main menu, the sound settings and the rating prompt are tested in turn, all on the same fixture
 * under three alias names. Where it matters that a value was really kept, a test reads the saved
 * file back or reloads the menu instead of trusting memory. Steps inside a test build on one
 * another, so their order is part of what is checked.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/Rate.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Inspector.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/MenuSceneFixture.h"

namespace tytest {
namespace {

using MainMenuTest = MenuSceneTest;

// Reads each highlight's own active flag, so the result does not depend on whether the panel
// around it is open.
std::vector<bool> Highlights(MainMenu& m) {
    std::vector<bool> out;
    for (auto& h : m.SelectedImagebg) out.push_back(h->activeSelf());
    return out;
}

TEST_F(MainMenuTest, FirstStartWithAnEmptyStoreShowsZeroCoinsSchemeZeroFullVolumeVibrationOff) {
    // Keeps the label loop from passing with nothing to check, and requires the coin count to be
    // shown in more than one place.
    ASSERT_GE(menu().coinsamount.size(), 2u);
    for (auto& label : menu().coinsamount) EXPECT_EQ(label->text, "0");
    EXPECT_EQ(Highlights(menu()), (std::vector<bool>{true, false, false}));
    // The fallback of -1 tells a stored 0 apart from a missing key: the first start must write the
    // default scheme.
    EXPECT_EQ(ty::PlayerPrefs::GetInt("control", -1), 0);
    EXPECT_FLOAT_EQ(ty::PlayerPrefs::GetFloat("music"), 1.0f);
    EXPECT_FLOAT_EQ(ty::PlayerPrefs::GetFloat("sound"), 1.0f);
    EXPECT_FLOAT_EQ(sound().BG_music->volume(), 1.0f);
    EXPECT_FLOAT_EQ(sound().AS_button_click->volume(), 1.0f);
    EXPECT_TRUE(sound().VibrationOFF->activeSelf());
    EXPECT_FALSE(sound().VibrationON->activeSelf());
    // Unlike the control scheme, the vibration setting is shown as off without being written; the
    // key stays absent until a switch is used.
    EXPECT_FALSE(ty::PlayerPrefs::HasKey("vibration"));
    EXPECT_FLOAT_EQ(ty::Time::timeScale(), 1.0f);
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

TEST_F(MainMenuTest, ChangeControlesHighlightsOneSchemeAndIgnoresIndicesOutsideTheHighlights) {
    struct Case {
        int n;
        std::vector<bool> highlights;
        int stored;
    };
    // The rows run in order on one menu. Index 5 and index -1 match no highlight, so all three go
    // dark, yet the stored scheme stays 1 from the row before.
    const Case cases[] = {{2, {false, false, true}, 2}, {1, {false, true, false}, 1},
                          {5, {false, false, false}, 1}, {-1, {false, false, false}, 1}};
    for (const Case& c : cases) {
        menu().ChangeControles(c.n);
        EXPECT_EQ(Highlights(menu()), c.highlights) << "n = " << c.n;
        EXPECT_EQ(ty::PlayerPrefs::GetInt("control"), c.stored) << "n = " << c.n;
    }
}

TEST_F(MainMenuTest, TappingAControlSchemeInTheSettingsStoresIt) {
    // The settings must be open and a frame run before the scheme's button is tapped, since this
    // test goes through the button and not through ChangeControles directly.
    menu().ShowSettignsPanel();
    Step();
    Tap(Named("ControlButton2"));
    EXPECT_EQ(ty::PlayerPrefs::GetInt("control"), 2);
    EXPECT_EQ(Highlights(menu()), (std::vector<bool>{false, false, true}));
}

TEST_F(MainMenuTest, RewardedVideoOnlyForOffersZeroAndOne) {
    // Starts from a known value, so that offer 2 can be seen to leave it alone. The two valid
    // offers then set it to their number plus two: 0 gives 2 and 1 gives 3.
    AdsManager::Instance->Option = 0;
    menu().watch_Rewarded_video(2);
    EXPECT_EQ(AdsManager::Instance->Option, 0);

    menu().watch_Rewarded_video(0);
    EXPECT_EQ(AdsManager::Instance->Option, 2);
    menu().watch_Rewarded_video(1);
    EXPECT_EQ(AdsManager::Instance->Option, 3);
}

TEST_F(MainMenuTest, CoinRewardAddsExactlyOneHundredAndRefreshesEveryLabel) {
    CashManager::Instance->CashCredit(250);
    menu().Give_reward(0);
    EXPECT_EQ(ty::PlayerPrefs::GetInt("coins"), 350);
    for (auto& label : menu().coinsamount) EXPECT_EQ(label->text, "350");
    // Reads the file from disk: the reward must already be saved when Give_reward returns, not
    // just held in memory. 250 credited plus 100 gives 350.
    std::map<std::string, ty::PrefStore::Value> saved;
    std::string error;
    ASSERT_TRUE(ty::PrefStore::ReadFile(store.path(), saved, error)) << error;
    EXPECT_EQ(std::get<int32_t>(saved.at("coins")), 350);
    // An unknown reward number adds nothing, so the balance is still 350.
    menu().Give_reward(7);
    EXPECT_EQ(ty::PlayerPrefs::GetInt("coins"), 350);
}

TEST_F(MainMenuTest, UnlockRewardRaisesSavesAndOpensTheNextLevelButtonAtOnce) {
    ASSERT_GE(levels().LevelButtons.size(), 3u);
    // The same button object is looked at before and after the reward, so the unlock has to show
    // without the menu being reloaded.
    ty::Button& second = *levels().LevelButtons[1];
    ASSERT_FALSE(second.interactable());
    menu().Give_reward(1);
    EXPECT_EQ(ty::PlayerPrefs::GetInt("UnlockedLevels"), 1);
    std::map<std::string, ty::PrefStore::Value> saved;
    std::string error;
    ASSERT_TRUE(ty::PrefStore::ReadFile(store.path(), saved, error)) << error;
    EXPECT_EQ(std::get<int32_t>(saved.at("UnlockedLevels")), 1);
    EXPECT_TRUE(levels().LevelButtons[0]->interactable());
    EXPECT_TRUE(second.interactable());
    // The open look comes back with the unlock; the third level stays locked.
    EXPECT_TRUE(second.transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_FALSE(levels().LevelButtons[2]->interactable());
}

TEST_F(MainMenuTest, SecondMessageIsHiddenByTheFirstCallsDelayedHide) {
    menu().ShowMessage("Not have enough coins");
    // The hide belongs to the first message and is not restarted by the second. The panel is still
    // up at 1.0 + 0.9 = 1.9 seconds and gone at 2.1, so the second message is seen for about one
    // second.
    Simulate(1.0f);
    menu().ShowMessage("Purchase Complete");
    EXPECT_EQ(menu().message_txt->text, "Purchase Complete");
    EXPECT_TRUE(menu().MessagePanel->activeSelf());
    Simulate(0.9f);
    EXPECT_TRUE(menu().MessagePanel->activeSelf());
    Simulate(0.2f);
    EXPECT_FALSE(menu().MessagePanel->activeSelf());
}

// Each panel operation: the panel it shows or hides, and the ad hook it ends with.
TEST_F(MainMenuTest, PanelOperationsSwitchTheirPanelsAndCallTheirHooks) {
    struct Case {
        const char* op;
        // A pointer to member lets one loop check a different panel for each row.
        ty::Ref<ty::GameObject> MainMenu::*panel;
        bool active;
        const char* hook;  // nullptr: none
    };
    const Case cases[] = {
        {"ShowSettignsPanel", &MainMenu::SettingsPanel, true, "ADCalling.SettingPanel"},
        {"HideSettingsPanel", &MainMenu::SettingsPanel, false, "ADCalling.MenuBack"},
        {"ShowRateusPanel", &MainMenu::RateusPanel, true, nullptr},
        {"HideRateusPanel", &MainMenu::RateusPanel, false, nullptr},
        {"ShowTruckSelection", &MainMenu::truckselectionPanel, true, nullptr},
        {"ShowModeSelection", &MainMenu::modeSelectionPanel, true, nullptr},
        {"ShowLevelSelectionPanel", &MainMenu::levelSelectionPanel, true, "ADCalling.MenuBack"},
        {"HideLevelSelectionPanel", &MainMenu::levelSelectionPanel, false, "ADCalling.MapPanel"},
        {"HideModeSelection", &MainMenu::modeSelectionPanel, false, "ADCalling.MenuBack"},
        {"HideTruckSelection", &MainMenu::truckselectionPanel, false, "ADCalling.MenuBack"},
        {"ShowPrivacyPolicyPanel", &MainMenu::privacyPolicyPanel, true, nullptr},
        {"HidePrivacyPolicyPanel", &MainMenu::privacyPolicyPanel, false, nullptr},
        {"Quit", &MainMenu::QuitePanel, true, "ADCalling.ExitPanel"},
        {"No", &MainMenu::QuitePanel, false, "ADCalling.MenuBack"},
    };
    // All rows act on the same menu, and each hide or "No" row comes after the row that opened its
    // panel, so it has something to close. Keep that order when adding rows.
    for (const Case& c : cases) {
        // Drops the lines of earlier rows; otherwise a hook logged by one operation could satisfy,
        // or spoil, the check of a later one.
        ty::Log::ClearCapture();
        std::string error;
        // The operation is called by its name, so a name the inspector cannot resolve stops the
        // test with its error text.
        ASSERT_TRUE(ty::Inspector::Call(menu(), c.op, {}, error)) << error;
        EXPECT_EQ((menu().*c.panel)->activeSelf(), c.active) << c.op;
        const auto& lines = ty::Log::Captured();
        if (c.hook) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const ty::LogLine& l) { return l.text == c.hook; }))
                << c.op;
        } else {
            // A row without a hook must log no ad call at all, whichever one it might be.
            EXPECT_FALSE(Logged("ADCalling.")) << c.op;
        }
    }
    // The garage and main panel swap; mode selection hides the garage.
    EXPECT_TRUE(menu().MainPanel->activeSelf());
    EXPECT_FALSE(menu().truckselectionPanel->activeSelf());
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

TEST_F(MainMenuTest, GarageTransitionsMoveTheCanvasBetweenTheCameras) {
    menu().ShowTruckSelection();
    // The canvas has to follow the camera that is switched on, so both are checked after each
    // transition, there and back.
    EXPECT_EQ(menu().canvas->worldCamera.TryGet(), menu().GarageCam.TryGet());
    EXPECT_TRUE(menu().GarageCam->enabled());
    EXPECT_FALSE(menu().MainPanelCam->enabled());
    EXPECT_FALSE(menu().MainPanel->activeSelf());

    menu().HideTruckSelection();
    EXPECT_EQ(menu().canvas->worldCamera.TryGet(), menu().MainPanelCam.TryGet());
    EXPECT_FALSE(menu().GarageCam->enabled());
    EXPECT_TRUE(menu().MainPanelCam->enabled());
    EXPECT_TRUE(menu().MainPanel->activeSelf());
}

TEST_F(MainMenuTest, OutsideLinksComeFromTheBuildSettings) {
    menu().RateusButton();
    EXPECT_EQ(ty::Application::openedUrls().back(),
              ty::Settings::GetString("store_details_url") + "?id=" + ty::Settings::GetString("package_id"));
    menu().MoreButton();
    EXPECT_EQ(ty::Application::openedUrls().back(), ty::Settings::GetString("publisher_url"));
    menu().PrivacyPolicy();
    EXPECT_EQ(ty::Application::openedUrls().back(), ty::Settings::GetString("privacy_policy_url"));
    // The id is joined with "&" when the address already has a query, and with "?" when it has
    // none, as in the store address expected above.
    EXPECT_EQ(MainMenu::StoreDetailsUrl("https://s.example/a?x=1", "p.q"), "https://s.example/a?x=1&id=p.q");
}

TEST_F(MainMenuTest, ClicksPlayOnTheClickSource) {
    // Clicks are counted against this starting number, so voices already playing do not matter.
    const int before = sound().AS_button_click->activeVoices();
    menu().ShowRateusPanel();
    EXPECT_EQ(sound().AS_button_click->activeVoices(), before + 1);
    // Opening the privacy panel makes no click.
    menu().ShowPrivacyPolicyPanel();
    EXPECT_EQ(sound().AS_button_click->activeVoices(), before + 1);
}

// --- sound and vibration ---

using SoundManagerTest = MenuSceneTest;

// The effects slider does three things at once: it stores its value, sets the click volume and
// pauses the listener at zero. The music slider is checked for its stored value and the music
// volume.
TEST_F(SoundManagerTest, EffectsSliderAtZeroPausesAllAudioAndAboveZeroResumesIt) {
    sound().sound->SetValue(0.0f);
    EXPECT_TRUE(ty::AudioListener::pause);
    EXPECT_FLOAT_EQ(ty::PlayerPrefs::GetFloat("sound", -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(sound().AS_button_click->volume(), 0.0f);
    sound().sound->SetValue(0.4f);
    EXPECT_FALSE(ty::AudioListener::pause);
    EXPECT_FLOAT_EQ(sound().AS_button_click->volume(), 0.4f);
    sound().music->SetValue(0.25f);
    EXPECT_FLOAT_EQ(ty::PlayerPrefs::GetFloat("music"), 0.25f);
    EXPECT_FLOAT_EQ(sound().BG_music->volume(), 0.25f);
}

TEST_F(SoundManagerTest, StoredVolumesAndVibrationComeBackWithTheNextMenu) {
    menu().ShowSettignsPanel();
    Step();
    Tap(*sound().VibrationOFF);  // the shown "off" switch turns vibration on
    EXPECT_EQ(ty::PlayerPrefs::GetInt("vibration"), 1);
    sound().music->SetValue(0.3f);
    // The two sliders get different values, so a mix-up of the music and effects settings would
    // show after the reload.
    sound().sound->SetValue(0.0f);

    ReloadMenu();
    EXPECT_TRUE(sound().VibrationON->activeSelf());
    EXPECT_FALSE(sound().VibrationOFF->activeSelf());
    EXPECT_FLOAT_EQ(sound().music->value(), 0.3f);
    EXPECT_FLOAT_EQ(sound().BG_music->volume(), 0.3f);
    EXPECT_FLOAT_EQ(sound().AS_button_click->volume(), 0.0f);
    // Pausing is separate from the volumes: the music source keeps its 0.3 while the effects value
    // of 0 holds all audio paused.
    EXPECT_TRUE(ty::AudioListener::pause);

    sound().VibrationOFF_btn();
    // Switching off writes a 0 and does not remove the key, which the fallback of -1 would reveal.
    EXPECT_EQ(ty::PlayerPrefs::GetInt("vibration", -1), 0);
    EXPECT_TRUE(sound().VibrationOFF->activeSelf());
}

// --- rating ---

using RateTest = MenuSceneTest;

// A star counts as lit when its image shows the prompt's own lit sprite. Each star needs an Image
// component, as the result is used without a check.
int LitStars(Rate& rate) {
    int lit = 0;
    for (auto& s : rate.stars) lit += s->GetComponent<ty::Image>()->sprite == rate.starimg ? 1 : 0;
    return lit;
}

TEST_F(RateTest, FourAndFiveStarsOpenTheStorePageFewerOnlyClose) {
    Rate& rate = *ty::FindObjectOfType<Rate>();
    struct Case {
        int star;
        int lit;
        bool opens;
    };
    // Star numbers start at zero, so star 2 lights three. The store page opens from star 3, the
    // fourth, upwards. A number past the end, 9, lights all five and counts as a high rating.
    const Case cases[] = {{0, 1, false}, {2, 3, false}, {3, 4, true}, {4, 5, true}, {9, 5, true}};
    for (const Case& c : cases) {
        // RateNow closes the panel, so each row opens it again.
        rate.Ratebtn();
        rate.Starsclick(c.star);
        EXPECT_EQ(LitStars(rate), c.lit) << "star " << c.star;
        // Counted after the star is chosen, so only a page opened by RateNow itself makes a
        // difference.
        const size_t before = ty::Application::openedUrls().size();
        rate.RateNow();
        EXPECT_EQ(ty::Application::openedUrls().size(), before + (c.opens ? 1 : 0)) << "star " << c.star;
        if (c.opens) {
            EXPECT_EQ(ty::Application::openedUrls().back(),
                      ty::Settings::GetString("store_details_url") + "?id=" + ty::Settings::GetString("package_id"));
        }
        EXPECT_FALSE(rate.RatePanel->activeSelf());
    }
}

TEST_F(RateTest, ReopenedPromptKeepsThePreviousRating) {
    Rate& rate = *ty::FindObjectOfType<Rate>();
    rate.Ratebtn();
    rate.Starsclick(4);
    // Declining closes the panel but does not clear the chosen stars.
    rate.RateNO();
    EXPECT_FALSE(rate.RatePanel->activeSelf());
    const size_t before = ty::Application::openedUrls().size();
    rate.Ratebtn();
    rate.RateNow();  // no star tapped this time: the five stars still count
    EXPECT_EQ(ty::Application::openedUrls().size(), before + 1);
}

TEST_F(RateTest, WithoutAnyStarRateNowOnlyCloses) {
    Rate& rate = *ty::FindObjectOfType<Rate>();
    const size_t before = ty::Application::openedUrls().size();
    // Opened by the menu's operation and confirmed by a real tap, where the two tests before call
    // the prompt directly. No star was chosen since the scene was built, so there is no rating to
    // act on.
    menu().ShowRateusPanel();
    Step();
    Tap(Named("RateNowButton"));
    EXPECT_EQ(ty::Application::openedUrls().size(), before);
    EXPECT_FALSE(rate.RatePanel->activeSelf());
}

}  // namespace
}  // namespace tytest
