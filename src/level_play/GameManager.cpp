/*
 * Carries a level attempt from scene start to scene change. Awake publishes the instance and
 * settles the truck, Start shows the stored level, and later calls move between panels by
 * switching objects, pressing or releasing the brake and changing the time scale. A win runs in
 * two stages, LevelComplete at once and lvlComplete five seconds later, while a fail shows its
 * screen immediately. The level number passes from one scene load to the next through the stored
 * keys, so Restart and Next reload the scene and GameStartSettings reads the level again.
 */
#include "level_play/GameManager.h"

#include <algorithm>

#include "ads/ADCalling.h"
#include "platform/ui/LoadingBar.h"
#include "ads/AdKeys.h"
#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/services/Haptics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/TruckController.h"
#include "progress/CashManager.h"
#include "progress/LevelManager.h"
#include "progress/PrefKeys.h"

using ty::PlayerPrefs;

namespace {

// Pause and fail slow the game clock to a thousandth instead of stopping it: one real second
// advances it by a millisecond. Resume and Revive set it back to 1.
constexpr float kPausedTimeScale = 0.001f;
constexpr float kCanvasPlaneDistance = 0.33f;

// A stored index that the scene's arrays cannot show (an edited save, or one from a build with
// more content) is played as 0 rather than crashing the level.
int CheckedIndex(int value, size_t count, const char* key) {
    // With 10 entries, 9 is kept while 10 and -1 become 0. The stored value itself is not
    // corrected, and an empty list also yields 0, so callers need at least one entry before they
    // index with the result.
    if (value >= 0 && static_cast<size_t>(value) < count) return value;
    ty::Log::Warning(std::string("stored \"") + key + "\" " + std::to_string(value) +
                     " is outside the " + std::to_string(count) + " the level scene holds; using 0");
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameManager::Awake() {
    // Instance and the truck index are both set here, ahead of Start, because Start activates the
    // course and its FinishBay looks up the chosen truck through them. In test mode the index set
    // in the scene is used unchecked.
    Instance = this;
    if (!IstestLevels)
        currentTruckIndex = CheckedIndex(keys::Read(keys::kSelectedTruck), allTrucks.size(),
                                         keys::kSelectedTruck.name);
    timesFailed = 0;
}

void GameManager::Start() {
    GameStartSettings();
    ChangeCanvasType(0);
    // A viewing still gets the full level setup above; only the ad calls are left out.
    if (viewingReplay) return;
    ADCalling::Instance->DestroyMenuAd();
    AdsManager::Instance->InitAdmobRect1(PlayerPrefs::GetString(adkeys::kRect1));
}

// The reverse view follows the selector every frame, paused or not.
void GameManager::Update() { OnGearSliderValueChange(); }

// ---------------------------------------------------------------------------------------------
// Level start

void GameManager::GameStartSettings() {
    ChangeControles(keys::Read(keys::kControl));
    // Test mode puts the scene's own number into the store first, so the next line reads and
    // range-checks the level the same way in both modes.
    if (IstestLevels) keys::Write(keys::kCurrentLevel, currentLevelNumber);
    currentLevelNumber = CheckedIndex(keys::Read(keys::kCurrentLevel), AllLevels.size(),
                                      keys::kCurrentLevel.name);
    levelNumber->text = std::to_string(currentLevelNumber + 1);
    currentCamIndex = 0;

    // Every level goes off before the chosen one goes on, so exactly one course is active whatever
    // the scene was saved with.
    for (auto& level : AllLevels) level->SetActive(false);
    AllLevels[static_cast<size_t>(currentLevelNumber)]->SetActive(true);

    ty::GameObject& truck = *allTrucks[static_cast<size_t>(currentTruckIndex)];
    truck.SetActive(true);
    // Start points are indexed by level, not by truck, so playerStartPostion needs an entry for
    // each level in AllLevels.
    const ty::Transform& start = *playerStartPostion[static_cast<size_t>(currentLevelNumber)];
    truck.transform().SetPosition(start.position());
    truck.transform().SetRotation(start.rotation());

    // These flags are static and outlive the scene's objects, so each level start has to clear
    // them.
    IsLevelComplete = false;
    IsLevelFail = false;
    IsLevelPause = false;
    OnGearSliderValueChange();
}

bool GameManager::IsLastLevel() const {
    // With 20 levels, index 19 is the last. The empty test is needed because 0 >= -1 would
    // otherwise make an empty list count as being on its last level.
    return !AllLevels.empty() && currentLevelNumber >= static_cast<int>(AllLevels.size()) - 1;
}

// The brake pedal's pressed state, as if the player held it.
void GameManager::AppLyBrake(bool _break) {
    if (auto* pedal = BrakeButton->GetComponent<ty::HoldButton>()) pedal->SetPressed(_break);
}

// Mode 1 draws the canvas through levelCompleteCam and mode 0 draws it over the screen; other
// values change nothing. The complete screen uses 1, and LoadScene and Revive go back to 0.
void GameManager::ChangeCanvasType(int i) {
    if (i == 1) {
        _canvas->renderMode = ty::RenderMode::ScreenSpaceCamera;
        _canvas->worldCamera = levelCompleteCam;
        _canvas->planeDistance = kCanvasPlaneDistance;
    } else if (i == 0) {
        _canvas->renderMode = ty::RenderMode::ScreenSpaceOverlay;
    }
}

// ---------------------------------------------------------------------------------------------
// Outcomes

void GameManager::LevelComplete() {
    if (viewingReplay) return;
    AppLyBrake(true);
    // The driving camera's whole object goes off, not just its component as in SwitchCam, and the
    // win camera takes over the view.
    allCams[static_cast<size_t>(currentCamIndex)]->gameObject().SetActive(false);
    winParticleEffect->SetActive(true);
    levelCompleteCam->SetEnabled(true);

    int unlocked = keys::Read(keys::kUnlockedLevels);
    // The unlock only moves forward: with 3 stored, finishing index 3 stores 4, while finishing
    // index 1 again leaves 3. The key is written before the listeners are told, so one that reads
    // it back finds the new value.
    if (currentLevelNumber >= unlocked) {
        keys::Write(keys::kUnlockedLevels, currentLevelNumber + 1);
        LevelManager::onUnlocksChanged.Invoke(currentLevelNumber + 1);
    }

    // The HUD goes after one second and the complete screen follows at five. The unlock above is
    // already stored by then, but the payout is credited only in lvlComplete.
    TY_INVOKE(lvlComplete, 5.0f);
    TY_INVOKE(HideGamaplayPanel, 1.0f);
}

void GameManager::HideGamaplayPanel() { gamePlayPanel->SetActive(false); }

void GameManager::ShowCompleteScreen() {
    coinsEarned->text = "500";
    // The two figures add up to what lvlComplete credits: with timesFailed at 2 they show 500 and
    // 300, and the credit is 1000 - 200 = 800. Change the amounts in both places together.
    coinsBonus->text = std::to_string(500 - 100 * timesFailed);
    ChangeCanvasType(1);
    levelCompletePanel->SetActive(true);
    // There is no level after the last one: its complete screen offers home and restart only.
    if (nextButton) nextButton->SetActive(!IsLastLevel());
    // The course is put away, but the screen keeps the last picture of the truck on the pad in
    // its setting behind it (dimmed), not an empty sky.
    if (auto* render = ty::Engine::Current().GetModule<ty::RenderModule>()) render->HoldSceneWhile(*levelCompletePanel);
    AllLevels[static_cast<size_t>(currentLevelNumber)]->SetActive(false);
}

// Holds the brake and slows the clock along with showing the panel; Revive undoes all three.
void GameManager::ShowFailScreen() {
    AppLyBrake(true);
    levelFailPanel->SetActive(true);
    ty::Time::SetTimeScale(kPausedTimeScale);
}

// Second stage of a win. The credit is made here and not in ShowCompleteScreen, so a replay that
// ends on that screen pays nothing.
void GameManager::lvlComplete() {
    CashManager::Instance->CashCredit(1000 - 100 * timesFailed);
    ShowCompleteScreen();
    ADCalling::Instance->GameWinPanel();
    AdsManager::Instance->LogEvent("USER_HAS_COMPLETED_LEVEL" + std::to_string(currentLevelNumber));
}

void GameManager::LevelFail() {
    if (viewingReplay) return;
    ShowFailScreen();
    if (keys::Read(keys::kVibration) == 1) ty::Haptics::PlayFailurePattern();
    ADCalling::Instance->GameFailPanel();
    // The event carries the zero-based index: the level shown to the player as 5 is logged as 4.
    AdsManager::Instance->LogEvent("USER_HAS_FAIL_LEVEL_" + std::to_string(currentLevelNumber));
}

// Only asks for the rewarded ad. Lives and panels are restored by Revive, which is not called from
// here.
void GameManager::ReviveBtn() {
    ADCalling::Instance->Resume();
    AdsManager::Instance->Option = 1;
    AdsManager::Instance->ShowRewardedAd();
}

void GameManager::Revive() {
    for (auto& life : lifeCoutnTruck) life->SetActive(true);
    // Clearing the count also restores the full payout: a win after a revive with no further loss
    // credits 1000.
    timesFailed = 0;
    IsLevelFail = false;
    ChangeCanvasType(0);
    levelFailPanel->SetActive(false);
    gamePlayPanel->SetActive(true);
    // Restarting the truck's controller clears whatever it held when the level failed.
    if (auto* controller = ty::FindObjectOfType<ty::TruckController>()) {
        controller->SetEnabled(false);
        controller->SetEnabled(true);
    }
    AppLyBrake(false);
    ty::Time::SetTimeScale(1.0f);
}

// The ad placement comes on top of the state PauseUnattended sets, so both kinds of pause are
// ended by the same Resume.
void GameManager::Pause() {
    PauseUnattended();
    ADCalling::Instance->GamePausePanel();
}

void GameManager::PauseUnattended() {
    pausePanel->SetActive(true);
    AppLyBrake(true);
    ty::Time::SetTimeScale(kPausedTimeScale);
}

void GameManager::Resume() {
    pausePanel->SetActive(false);
    AppLyBrake(false);
    ty::Time::SetTimeScale(1.0f);
    ADCalling::Instance->Resume();
}

// ---------------------------------------------------------------------------------------------
// Leaving the level

void GameManager::Home() {
    ADCalling::Instance->Home();
    // Home is the scene just before this one in the build order, so moving either scene in that
    // list changes where this leads.
    StartRoutine(LoadScene(ty::SceneManager::GetActiveScene().buildIndex() - 1), "LoadScene");
}

void GameManager::Restart() {
    ADCalling::Instance->Home();
    // The stored level is left alone, so the reloaded scene starts the same one.
    StartRoutine(LoadScene(ty::SceneManager::GetActiveScene().buildIndex()), "LoadScene");
}

void GameManager::Next() {
    // After the last level there is nothing to load: next goes home instead.
    if (IsLastLevel()) {
        Home();
        return;
    }
    int unlocked = keys::Read(keys::kUnlockedLevels);
    // Moves on only from a level within the unlocked range. After a first win on index 4 the
    // stored unlock is 5, so 4 passes and 5 is stored as current; otherwise the reload repeats the
    // present level.
    if (currentLevelNumber <= unlocked) {
        currentLevelNumber += 1;
        keys::Write(keys::kCurrentLevel, currentLevelNumber);
    }
    ADCalling::Instance->Home();
    StartRoutine(LoadScene(ty::SceneManager::GetActiveScene().buildIndex()), "LoadScene");
}

ty::Routine GameManager::LoadScene(int a) {
    // The complete screen leaves the canvas tied to its camera, so it returns to overlay before
    // the loading panel shows.
    ChangeCanvasType(0);
    loadingPanel->SetActive(true);
    co_await ty::LoadSceneShowingProgress(a, loading_slider);
}

// ---------------------------------------------------------------------------------------------
// Messages

void GameManager::ShowMessageBox(std::string _message) {
    message_text->text = _message;
    messageBox->SetActive(true);
    StartRoutine(HideMessageBox(), "HideMessageBox");
}

// Suspends for two seconds without blocking the frame, then hides the box.
ty::Routine GameManager::HideMessageBox() {
    co_await ty::WaitSeconds(2.0f);
    messageBox->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Driving HUD

void GameManager::ChangeControles(int n) {
    // Highlights the chosen scheme and stores it only when an image exists for it. With three
    // images, 5 clears every highlight and leaves the stored scheme as it was.
    for (size_t i = 0; i < SelectedImagebg.size(); ++i) {
        if (static_cast<int>(i) == n) {
            keys::Write(keys::kControl, n);
            SelectedImagebg[i]->SetActive(true);
        } else {
            SelectedImagebg[i]->SetActive(false);
        }
    }
    // Reads the store rather than n, so a choice rejected above does not reach the controls.
    if (mobileControls) mobileControls->SetControlScheme(keys::Read(keys::kControl));
}

void GameManager::SetHandleSprite(const std::shared_ptr<ty::Sprite>& sprite) {
    if (auto* image = handle->GetComponent<ty::Image>()) image->sprite = sprite;
}

void GameManager::OnGearSliderValueChange() {
    // Exactly half counts as forward. The list reverseCam holds a rear camera per truck, while
    // ReverseCam is a single object switched along with it; the names differ only in the first
    // letter.
    float v = gearScrollbar->value();
    ty::Camera* rear = reverseCam[static_cast<size_t>(currentTruckIndex)].Get();
    if (v <= 0.5f) {
        SetHandleSprite(gearForward);
        rear->SetEnabled(false);
        ReverseCam->SetActive(false);
    } else {
        rear->SetEnabled(true);
        ReverseCam->SetActive(true);
        SetHandleSprite(gearBackward);
    }
}

// On release the selector snaps to the nearer end, 0.3 to 0 and 0.8 to 1. The threshold matches
// OnGearSliderValueChange, so the snap never changes the direction already shown.
void GameManager::PointerUPForGear() {
    if (gearScrollbar->value() <= 0.5f) {
        gearScrollbar->SetValue(0.0f);
        SetHandleSprite(gearForward);
        ty::Log::Info("gearforward");
    } else {
        gearScrollbar->SetValue(1.0f);
        SetHandleSprite(gearBackward);
        ty::Log::Info("gearbackward");
    }
}

void GameManager::SwitchCam() {
    // Steps through the cameras and wraps: with three, 0, 1, 2, then 0 again. The loop then leaves
    // just the current one enabled.
    if (currentCamIndex < static_cast<int>(allCams.size()) - 1) currentCamIndex += 1;
    else currentCamIndex = 0;
    ty::Log::Info(std::to_string(currentCamIndex));
    for (size_t i = 0; i < allCams.size(); ++i)
        allCams[i]->SetEnabled(static_cast<int>(i) == currentCamIndex);
}

void GameManager::ChangeCameraFarView() {
    // Only the current camera takes the slider's value; the others keep theirs when the player
    // switches.
    allCams[static_cast<size_t>(currentCamIndex)]->fieldOfView = camFarViewSlider->value();
}

void GameManager::TurnEngineOnandOff() {
    ty::Image* image = nullptr;
    // The button's graphic may be missing or not an Image; then the sprite swap is skipped, but
    // the flag and the two engine objects still change over.
    if (auto* g = start_OffButton->ResolveTargetGraphic()) image = dynamic_cast<ty::Image*>(g);
    if (IsEngineRunning) {
        start_engine->SetActive(false);
        off_engine->SetActive(true);
        if (image) image->sprite = off_sprite;
        IsEngineRunning = false;
    } else {
        start_engine->SetActive(true);
        off_engine->SetActive(false);
        if (image) image->sprite = start_sprite;
        IsEngineRunning = true;
    }
}

// The registered names are strings that repeat the members' spelling, odd ones such as
// lifeCoutnTruck and playerStartPostion included. Renaming a member does not rename its string,
// and anything that looks it up by name depends on the string.
TY_REFLECT(GameManager) {
    r.Instance(&GameManager::Instance);
    r.Op("LevelComplete", &GameManager::LevelComplete);
    r.Op("LevelFail", &GameManager::LevelFail);
    r.Op("ShowMessageBox", &GameManager::ShowMessageBox);
    r.Op("Revive", &GameManager::Revive);
    r.Op("ReviveBtn", &GameManager::ReviveBtn);
    r.Op("Pause", &GameManager::Pause);
    r.Op("Resume", &GameManager::Resume);
    r.Op("Home", &GameManager::Home);
    r.Op("Restart", &GameManager::Restart);
    r.Op("Next", &GameManager::Next);
    r.Op("AppLyBrake", &GameManager::AppLyBrake);
    r.Op("ChangeCanvasType", &GameManager::ChangeCanvasType);
    r.Op("ChangeControles", &GameManager::ChangeControles);
    r.Op("OnGearSliderValueChange", &GameManager::OnGearSliderValueChange);
    r.Op("PointerUPForGear", &GameManager::PointerUPForGear);
    r.Op("SwitchCam", &GameManager::SwitchCam);
    r.Op("ChangeCameraFarView", &GameManager::ChangeCameraFarView);
    r.Op("TurnEngineOnandOff", &GameManager::TurnEngineOnandOff);

    r.Field("timesFailed", &GameManager::timesFailed);
    r.Field("gamePlayPanel", &GameManager::gamePlayPanel);
    r.Field("pausePanel", &GameManager::pausePanel);
    r.Field("levelFailPanel", &GameManager::levelFailPanel);
    r.Field("levelCompletePanel", &GameManager::levelCompletePanel);
    r.Field("loadingPanel", &GameManager::loadingPanel);
    r.Field("messageBox", &GameManager::messageBox);
    r.Static("IsLevelComplete", &GameManager::IsLevelComplete);
    r.Static("IsLevelFail", &GameManager::IsLevelFail);
    r.Static("IsLevelPause", &GameManager::IsLevelPause);
    r.Static("viewingReplay", &GameManager::viewingReplay);
    r.Field("loading_slider", &GameManager::loading_slider);
    r.Field("allCams", &GameManager::allCams);
    r.Field("levelCompleteCam", &GameManager::levelCompleteCam);
    r.Field("currentCamIndex", &GameManager::currentCamIndex);
    r.Field("camFarViewSlider", &GameManager::camFarViewSlider);
    r.Field("lifeCoutnTruck", &GameManager::lifeCoutnTruck);
    r.Field("BrakeButton", &GameManager::BrakeButton);
    r.Field("message_text", &GameManager::message_text);
    r.Field("ReverseCam", &GameManager::ReverseCam);
    r.Field("reverseCam", &GameManager::reverseCam);
    r.Field("coinsEarned", &GameManager::coinsEarned);
    r.Field("coinsBonus", &GameManager::coinsBonus);
    r.Field("gearScrollbar", &GameManager::gearScrollbar);
    r.Field("handle", &GameManager::handle);
    r.Field("IsEngineRunning", &GameManager::IsEngineRunning);
    r.Field("start_engine", &GameManager::start_engine);
    r.Field("off_engine", &GameManager::off_engine);
    r.Field("start_OffButton", &GameManager::start_OffButton);
    r.Field("allTrucks", &GameManager::allTrucks);
    r.Field("currentTruckIndex", &GameManager::currentTruckIndex);
    r.Field("playerStartPostion", &GameManager::playerStartPostion);
    r.Field("AllLevels", &GameManager::AllLevels);
    r.Field("IstestLevels", &GameManager::IstestLevels);
    r.Field("currentLevelNumber", &GameManager::currentLevelNumber);
    r.Field("_canvas", &GameManager::_canvas);
    r.Field("levelNumber", &GameManager::levelNumber);
    r.Field("SelectedImagebg", &GameManager::SelectedImagebg);
    r.Field("winParticleEffect", &GameManager::winParticleEffect);
    r.Field("mobileControls", &GameManager::mobileControls);
    r.Field("nextButton", &GameManager::nextButton);
}
