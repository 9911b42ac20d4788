#pragma once
// Controller of the menu scene: panel switching, the canvas's camera (main panel or garage),
// coin labels, the driving control-scheme highlights, outside links and the rewarded-video
// offers (100 coins, unlock the next level).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty {
class Camera;
class Canvas;
class Slider;
class Text;
}  // namespace ty

class MainMenu : public ty::Component {
public:
    static inline ty::Ref<MainMenu> instance;

    ty::Ref<ty::GameObject> MainPanel;
    ty::Ref<ty::GameObject> RateusPanel;
    ty::Ref<ty::GameObject> SettingsPanel;
    ty::Ref<ty::GameObject> truckselectionPanel;
    ty::Ref<ty::GameObject> modeSelectionPanel;
    ty::Ref<ty::GameObject> levelSelectionPanel;
    ty::Ref<ty::GameObject> QuitePanel;
    ty::Ref<ty::GameObject> loadingPanel;
    ty::Ref<ty::Slider> loadingSlider;
    ty::Ref<ty::GameObject> MessagePanel;
    ty::Ref<ty::Text> message_txt;
    ty::Ref<ty::GameObject> privacyPolicyPanel;
    std::vector<ty::Ref<ty::GameObject>> SelectedImagebg;
    std::vector<ty::Ref<ty::Text>> coinsamount;
    ty::Ref<ty::Canvas> canvas;
    ty::Ref<ty::Camera> MainPanelCam;
    ty::Ref<ty::Camera> GarageCam;

    // Outside links (build settings handed over by the scene).
    std::string storeDetailsUrl;
    std::string publisherUrl;
    std::string privacyPolicyUrl;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowRateusPanel();
    void HideRateusPanel();
    void ShowSettignsPanel();
    void HideSettingsPanel();
    void ShowTruckSelection();
    void HideTruckSelection();
    void ShowModeSelection();
    void HideModeSelection();
    void ShowLevelSelectionPanel();
    void HideLevelSelectionPanel();
    void ShowPrivacyPolicyPanel();
    void HidePrivacyPolicyPanel();
    void Quit();
    void No();
    void Yes();

    void DisplayCoinsInTopBar();
    void ChangeControles(int n);
    void ShowMessage(std::string _message);
    void HideMessagePanel();
    void RateusButton();
    void MoreButton();
    void PrivacyPolicy();
    void Adslink(std::string _url);
    void watch_Rewarded_video(int i);
    void Give_reward(int i);

    // The store's details page of this app: the address with "id" set to the package identifier.
    static std::string StoreDetailsUrl(const std::string& base, const std::string& packageId);

private:
    void UnlockNextLevel();
    void ListenToBalance();
    int balanceListener_ = 0;  // on the coin service's balance event while this menu lives
    void Click();
    void UseCamera(ty::Camera& drawing, ty::Camera& other);
};
