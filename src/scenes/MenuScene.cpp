#include "scenes/MenuScene.h"

#include "frontend/MainMenu.h"
#include "frontend/Rate.h"
#include "frontend/SoundManager.h"
#include "garage/GarageManager.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "progress/LevelManager.h"
#include "scenes/HouseAds.h"
#include "content/LevelFile.h"
#include "content/TruckCatalog.h"
#include "scenes/menu/GarageSet.h"
#include "scenes/menu/MenuPanels.h"

namespace scenes {

namespace {

// Seconds the trucks of the carousel take to reach their new places.
constexpr float kCarouselDriveSeconds = 0.8f;

}  // namespace

void BuildMenuScene(ty::Scene& scene) {
    menu::GarageSet set = menu::BuildGarageSet(scene);

    // Components, each on an object of its own name.
    menu::MenuComponents c;
    c.mainMenu = &scene.CreateObject("MainMenu").AddComponent<MainMenu>();
    c.sound = &scene.CreateObject("SoundManager").AddComponent<SoundManager>();
    c.rate = &scene.CreateObject("Rate").AddComponent<Rate>();
    c.levels = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    c.garage = &scene.CreateObject("GarageManager").AddComponent<GarageManager>();

    MainMenu& mainMenu = *c.mainMenu;
    mainMenu.storeDetailsUrl = ty::Settings::GetString("store_details_url");
    mainMenu.publisherUrl = ty::Settings::GetString("publisher_url");
    mainMenu.privacyPolicyUrl = ty::Settings::GetString("privacy_policy_url");
    c.rate->storeDetailsUrl = mainMenu.storeDetailsUrl;
    mainMenu.MainPanelCam = set.mainPanelCam;
    mainMenu.GarageCam = set.garageCam;

    // Audio.
    ty::GameObject& musicObject = scene.CreateObject("BG_music");
    auto& music = musicObject.AddComponent<ty::AudioSource>();
    music.clip = ty::AudioLibrary::Get("music");
    music.loop = true;
    music.playOnAwake = ty::Settings::GetBool("music");
    auto& click = scene.CreateObject("AS_button_click").AddComponent<ty::AudioSource>();
    c.sound->BG_music = &music;
    c.sound->AS_button_click = &click;
    c.sound->AC_button_click = ty::AudioLibrary::Get("click");
    c.sound->AC_level_Complete = ty::AudioLibrary::Get("level_complete");
    c.sound->AC_level_Fail = ty::AudioLibrary::Get("level_fail");

    // Garage catalogue: the shared truck list with the show models standing in the hall.
    GarageManager& garage = *c.garage;
    const auto& catalogue = content::Trucks();
    for (size_t k = 0; k < catalogue.size(); ++k) {
        TruckSpecs specs;
        specs.truckName = catalogue[k].truckName;
        specs.speed = catalogue[k].speed;
        specs.acceleration = catalogue[k].acceleration;
        specs.stability = catalogue[k].stability;
        specs.controle = catalogue[k].controle;
        specs.price = catalogue[k].price;
        specs.Truck = set.trucks[k];
        garage.truckSpecs.push_back(specs);
    }
    for (ty::Transform* place : set.places) garage.startPosition.emplace_back(place);
    garage.truckMovementSpeed = kCarouselDriveSeconds;
    ty::GameObject& engineObject = scene.CreateObject("audioSource");
    garage.audioSource = &engineObject.AddComponent<ty::AudioSource>();
    garage.startEngineSound = ty::AudioLibrary::Get("engine");

    // The UI, drawn through the main panel's camera until the garage opens.
    ty::GameObject& canvasObject = scene.CreateObject("canvas");
    auto& canvas = canvasObject.AddComponent<ty::Canvas>();
    canvas.renderMode = ty::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = ty::Ref<ty::Component>(set.mainPanelCam);
    canvas.planeDistance = 1.0f;
    // The panels are laid out from the centre of a 16:9 screen: on a narrower one (4:3, 16:10)
    // the whole layout shrinks to fit rather than losing the quit and back buttons at the sides.
    canvas.scaleMode = ty::CanvasScaleMode::ExpandWithScreenSize;
    mainMenu.canvas = &canvas;
    menu::BuildMenuPanels(canvasObject, c, content::LevelSettings());
    BuildHouseAds(scene);
}

}  // namespace scenes
