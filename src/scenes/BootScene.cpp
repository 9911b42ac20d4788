/*
 * Builds the first scene in two parts: services that survive scene loads, and a splash that goes
 * with the scene. The coin service comes first, then one object with the ad, remote config and
 * push components, filled from content::Ads() while it is switched off and woken at the end. After
 * that come the camera, the canvas and the progress bar, whose fill image is handed to BootSplash.
 * BootSplash then drives the bar and decides which scene follows.
 */
#include "scenes/BootScene.h"

#include "ads/ADCalling.h"
#include "ads/AdsManager.h"
#include "ads/adInitialize.h"
#include "frontend/MainMenu.h"
#include "level_play/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/render/Camera.h"
#include "platform/services/Push.h"
#include "platform/services/ads/SocialAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "progress/CashManager.h"
#include "remote_config/FireBaseConfig.h"
#include "content/AdConfig.h"
#include "scenes/BootSplash.h"
#include "scenes/ui/Widgets.h"

namespace scenes {

using namespace ui;

namespace {

// The ad components on one object that keeps itself across loads. The ad settings store lives
// here too, so it outlives every remote fetch. The object wakes once every field is set: the
// store starts the networks as it wakes, through the manager that woke before it.
void BuildAdServices(ty::Scene& scene) {
    const content::AdConfig& config = content::Ads();
    ty::GameObject& go = scene.CreateObject("AdsManager");
    // Has to come before the first AddComponent: on an active object the components could wake
    // with their fields still at the defaults.
    go.SetActive(false);

    // Keep this ahead of the store, which relies on the manager having woken first.
    auto& manager = go.AddComponent<AdsManager>();
    // BuildHouseAds turns the same Banner, Native1 and Native2 numbers into picture anchors, so
    // changing one in the config moves the house ad as well.
    manager.Banner = static_cast<BannerPos>(config.Banner);
    manager.Native1 = static_cast<Native1Pose>(config.Native1);
    manager.Native2 = static_cast<Native2Pose>(config.Native2);
    manager.FbBannerID = config.FbBannerID;
    manager.FbRectID = config.FbRectID;
    manager.FbInterstitialID = config.FbInterstitialID;
    manager.testDeviceId = config.testDeviceId;
    // Rewards reach the screen that asked for them through its single instance.
    manager.reviveLevel = [] { GameManager::Instance->Revive(); };
    // The menu is looked up when the reward is given, because this scene builds no MainMenu; one
    // has to exist by the time the callback runs.
    manager.giveMenuReward = [](int reward) { MainMenu::instance->Give_reward(reward); };
    go.AddComponent<ADCalling>();
    go.AddComponent<ty::ads::SocialBanner>();
    go.AddComponent<ty::ads::SocialRect>();
    go.AddComponent<ty::ads::SocialInterstitial>();
    auto& remote = go.AddComponent<FireBaseConfig>();
    remote.isDebugLog = config.isDebugLog;
    // Disabled on its own, apart from the object, so the SetActive(true) below does not enable it.
    // The store gets a reference to it as remoteConfig.
    remote.SetEnabled(false);
    go.AddComponent<ty::PushNotificationStartup>().SetEnabled(false);

    auto& store = go.AddComponent<adInitialize>();
    store.AppID = config.AppID;
    store.BannerId = config.BannerId;
    store.AdmobRect = config.AdmobRect;
    store.AdmobRect1 = config.AdmobRect1;
    store.NativeID = config.NativeID;
    store.NativeID1 = config.NativeID1;
    store.NativeID2 = config.NativeID2;
    store.InterstitialId = config.InterstitialId;
    store.SplashInterstitial = config.SplashInterstitial;
    store.LoadinInterstitial = config.LoadinInterstitial;
    store.CompleteInterstitial = config.CompleteInterstitial;
    store.PauseInterstitial = config.PauseInterstitial;
    store.unityid = config.unityid;
    store.admobRewardedVideo = config.admobRewardedVideo;
    store.BannerURL = config.BannerURL;
    store.RectURL = config.RectURL;
    store.BannerClickURL = config.BannerClickURL;
    store.RectClickURL = config.RectClickURL;
    store.defaultImageUrl = config.defaultImageUrl;
    // Comes from the build settings, unlike the ids and addresses around it, so test ads can be
    // switched without touching the ad content.
    store.Test_ads = ty::Settings::GetBool("test_ads");
    // Both components sit on the same kept object, so this reference stays valid across scene
    // loads.
    store.remoteConfig = ty::Ref<ty::Component>(&remote);

    // Marked as kept before it wakes, so anything its components start on waking already belongs
    // to a lasting object.
    ty::DontDestroyOnLoad(go);
    go.SetActive(true);
}

}  // namespace

void BuildBootScene(ty::Scene& scene) {
    // Kept across loads: the coin service here; the ad components keep themselves.
    ty::GameObject& cash = scene.CreateObject("CashManager");
    cash.AddComponent<CashManager>();
    ty::DontDestroyOnLoad(cash);
    // The ad components wake inside this call, so the coin service already exists by then, but the
    // splash below does not.
    BuildAdServices(scene);

    ty::GameObject& camObject = scene.CreateObject("SplashCamera");
    auto& cam = camObject.AddComponent<ty::Camera>();
    cam.clearFlags = ty::CameraClear::SolidColor;
    cam.backgroundColor = color::kNight;

    ty::GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<ty::Canvas>();
    ty::GameObject& splash = Fill(canvasObject, "Splash");
    Paint(splash, color::kNight);

    // A road stripe behind the name, like a parking bay line.
    Decal(splash, "Stripe", glm::vec2(0.0f, 40.0f), glm::vec2(1280.0f, 150.0f), glm::vec4(0.11f, 0.15f, 0.25f, 1.0f));
    // With positions as centres, the stripe spans 40 ± 75, from -35 to 115. The 6-high edges at
    // 118 and -38 then touch it from outside without overlapping, so move or resize all three
    // together.
    Decal(splash, "StripeEdgeTop", glm::vec2(0.0f, 118.0f), glm::vec2(1280.0f, 6.0f), color::kAmber);
    Decal(splash, "StripeEdgeBottom", glm::vec2(0.0f, -38.0f), glm::vec2(1280.0f, 6.0f), color::kAmber);
    Label(splash, "Title", "TRUCKYARD", glm::vec2(0.0f, 48.0f), glm::vec2(900.0f, 130.0f), 110,
          color::kWhite, true);
    Label(splash, "Tagline", "Park it. Perfectly.", glm::vec2(0.0f, -90.0f), glm::vec2(700.0f, 50.0f),
          32, color::kAmber, true);

    ty::GameObject& barBack = Element(splash, "ProgressBack", glm::vec2(0.0f, -200.0f), glm::vec2(420.0f, 16.0f));
    Paint(barBack, glm::vec4(1.0f, 1.0f, 1.0f, 0.15f), 8.0f).raycastTarget = false;
    ty::GameObject& barFill = Fill(barBack, "progressBar");
    ty::Image& fill = Paint(barFill, color::kAmber);
    fill.raycastTarget = false;
    fill.sprite = ty::Sprite::Create("white", "white", glm::vec2(0.0f));  // fills need a texture
    fill.type = ty::ImageType::Filled;
    fill.fillMethod = ty::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    Label(splash, "Loading", "Starting the engines...", glm::vec2(0.0f, -236.0f), glm::vec2(600.0f, 36.0f),
          22, color::kInkSoft);

    ty::GameObject& boot = scene.CreateObject("BootSplash");
    // Setting the fields after the component is added is early enough, because BootSplash reads
    // them in the routine that Start launches and not in Awake.
    auto& splashComponent = boot.AddComponent<BootSplash>();
    splashComponent.startLevel = ty::Settings::GetInt("start_level");
    splashComponent.progressBar = ty::Ref<ty::Image>(&fill);
}

}  // namespace scenes
