#pragma once
// Runs one level attempt in the level scene: shows the chosen level with the chosen truck, and
// carries the attempt through its outcomes (win, lives lost and fail, revive, pause, leaving)
// with the ad hooks and analytics events of each moment. It also owns the driving HUD's
// operations: gear selector, control scheme, camera switching, field of view, engine button.
//
// Sections of GameManager.cpp: lifecycle, level start, outcomes, leaving, messages, HUD.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Texture.h"

namespace ty {
class Button;
class Camera;
class Canvas;
class MobileControls;
class Scrollbar;
class Slider;
class Sprite;
class Text;
}  // namespace ty

class GameManager : public ty::Component {
public:
    int timesFailed = 0;
    static inline ty::Ref<GameManager> Instance;
    ty::Ref<ty::GameObject> gamePlayPanel;
    ty::Ref<ty::GameObject> pausePanel;
    ty::Ref<ty::GameObject> levelFailPanel;
    ty::Ref<ty::GameObject> levelCompletePanel;
    ty::Ref<ty::GameObject> loadingPanel;
    ty::Ref<ty::GameObject> messageBox;
    static inline bool IsLevelComplete = false;
    static inline bool IsLevelFail = false;
    static inline bool IsLevelPause = false;
    ty::Ref<ty::Slider> loading_slider;
    std::vector<ty::Ref<ty::Camera>> allCams;
    ty::Ref<ty::Camera> levelCompleteCam;

private:
    int currentCamIndex = 0;

public:
    ty::Ref<ty::Slider> camFarViewSlider;
    std::vector<ty::Ref<ty::GameObject>> lifeCoutnTruck;
    ty::Ref<ty::GameObject> BrakeButton;
    ty::Ref<ty::Text> message_text;
    ty::Ref<ty::GameObject> ReverseCam;
    std::vector<ty::Ref<ty::Camera>> reverseCam;
    ty::Ref<ty::Text> coinsEarned;
    ty::Ref<ty::Text> coinsBonus;
    std::shared_ptr<ty::Sprite> gearForward;
    std::shared_ptr<ty::Sprite> gearBackward;
    ty::Ref<ty::Scrollbar> gearScrollbar;
    ty::Ref<ty::GameObject> handle;
    bool IsEngineRunning = true;
    ty::Ref<ty::GameObject> start_engine;
    ty::Ref<ty::GameObject> off_engine;
    std::shared_ptr<ty::Sprite> start_sprite;
    std::shared_ptr<ty::Sprite> off_sprite;
    ty::Ref<ty::Button> start_OffButton;
    std::vector<ty::Ref<ty::GameObject>> allTrucks;
    int currentTruckIndex = 0;
    std::vector<ty::Ref<ty::Transform>> playerStartPostion;
    std::vector<ty::Ref<ty::GameObject>> AllLevels;
    bool IstestLevels = false;
    int currentLevelNumber = 0;
    ty::Ref<ty::Canvas> _canvas;
    ty::Ref<ty::Text> levelNumber;
    std::vector<ty::Ref<ty::GameObject>> SelectedImagebg;
    ty::TexturePtr yellowTexture;
    ty::TexturePtr greenTexture;
    ty::TexturePtr whiteTexture;
    ty::Ref<ty::GameObject> winParticleEffect;

    // Scene wiring beyond the table: the vehicle kit's on-screen controls (the control scheme is
    // applied there) and the complete screen's next button (hidden on the last level).
    ty::Ref<ty::MobileControls> mobileControls;
    ty::Ref<ty::GameObject> nextButton;
    // Set while a replay of an attempt plays in this scene: a viewing, so a win or fail changes
    // nothing (no coins, unlock, ads, analytics or haptics) and the level start shows no ad.
    static inline bool viewingReplay = false;

    // --- level controller ---
    void LevelComplete();
    void LevelFail();
    void ShowMessageBox(std::string _message);
    void Revive();
    void ReviveBtn();
    void Pause();
    // The pause a window losing focus brings: the same screen and clock, but no ad placement,
    // since nobody is looking.
    void PauseUnattended();
    void Resume();
    void Home();
    void Restart();
    void Next();
    void AppLyBrake(bool _break);
    void ChangeCanvasType(int i);

    // --- driving HUD ---
    void ChangeControles(int n);
    void OnGearSliderValueChange();
    void PointerUPForGear();
    void SwitchCam();
    void ChangeCameraFarView();
    void TurnEngineOnandOff();

    void Awake() override;
    void Start() override;
    void Update() override;

    // Whether the level being played is the last one of AllLevels.
    bool IsLastLevel() const;
    // The complete and fail screens as a win or a fail shows them, without what they pay or
    // send: a replay ends on them too.
    void ShowCompleteScreen();
    void ShowFailScreen();

private:
    friend class ty::ClassBuilder<GameManager>;
    void GameStartSettings();
    void lvlComplete();
    void HideGamaplayPanel();
    ty::Routine HideMessageBox();
    ty::Routine LoadScene(int a);
    void SetHandleSprite(const std::shared_ptr<ty::Sprite>& sprite);
};
