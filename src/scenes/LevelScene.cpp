#include "scenes/LevelScene.h"

#include <string>
#include <vector>

#include "cameras/CameraFollowScript.h"
#include "cameras/FollowPlayer.h"
#include "cameras/LevelCompleteCam.h"
#include "frontend/TutorialScript.h"
#include "level_objects/CollisionDetector.h"
#include "level_objects/FailZoneAnimation.h"
#include "level_objects/PlayerTrigger.h"
#include "level_play/GameManager.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureLibrary.h"
#include "platform/vehicle/TruckController.h"
#include "progress/CashManager.h"
#include "scenes/HouseAds.h"
#include "scenes/LazyContent.h"
#include "scenes/content/LevelFile.h"
#include "scenes/content/SettingLook.h"
#include "scenes/content/TruckBuilder.h"
#include "scenes/content/TruckCatalog.h"
#include "scenes/level/LevelHud.h"
#include "scenes/level/LevelSceneLinks.h"
#include "scenes/level/TruckFeedback.h"

namespace scenes {

namespace {

constexpr const char* kTestCoursesSetting = "test_courses";
constexpr const char* kTestLevelSetting = "test_level";
constexpr const char* kTestTruckSetting = "test_truck";
// Declared in code: the settings file of a shipped build need not know the designer switches.
[[maybe_unused]] const bool kDesignerSettingsDeclared = [] {
    ty::Settings::Declare(kTestCoursesSetting, false);
    ty::Settings::Declare(kTestLevelSetting, -1, ty::Settings::Between(-1, 9999));
    ty::Settings::Declare(kTestTruckSetting, 0, ty::Settings::Between(0, 9999));
    return true;
}();

// --- designer test courses ---

struct TestCourse {
    content::LevelEntry entry;
    std::vector<glm::vec3> cones;  // knockable fail cones
};

std::string CourseJson(float groundLength, glm::vec3 finish) {
    return R"({"ground":{"size":[16,)" + std::to_string(groundLength) + R"(],"center":[0,)" +
           std::to_string(groundLength * 0.5f - 10.0f) + R"(]},"objects":[],"finish":{"position":[)" +
           std::to_string(finish.x) + "," + std::to_string(finish.y) + "," + std::to_string(finish.z) +
           R"(],"size":[5,0,9]}})";
}

std::vector<TestCourse> TestCourses() {
    std::vector<TestCourse> courses(3);
    const char* names[] = {"Test: straight run", "Test: cone row", "Test: single cone"};
    for (int i = 0; i < 3; ++i) {
        courses[static_cast<size_t>(i)].entry.name = names[i];
        courses[static_cast<size_t>(i)].entry.file = "test course " + std::to_string(i);
        courses[static_cast<size_t>(i)].entry.startPosition = {0.0f, 0.3f, 0.0f};
    }
    courses[0].entry.courseJson = CourseJson(60.0f, {0.0f, 0.0f, 20.0f});
    courses[1].entry.courseJson = CourseJson(80.0f, {0.0f, 0.0f, 50.0f});
    courses[1].cones = {{0.0f, 0.0f, 9.0f}, {0.0f, 0.0f, 15.0f}, {0.0f, 0.0f, 21.0f}};
    courses[2].entry.courseJson = CourseJson(60.0f, {5.5f, 0.0f, 34.0f});
    courses[2].cones = {{0.0f, 0.0f, 9.0f}};
    return courses;
}

// A light cone the truck knocks away: a fail zone that does not stop the truck.
void AddCone(ty::GameObject& course, glm::vec3 at, int n) {
    ty::GameObject& cone = course.CreateChild("FailCone" + std::to_string(n));
    cone.transform().SetLocalPosition(at);
    ty::Material orange(glm::vec4(1.0f, 0.45f, 0.1f, 1.0f));
    cone.AddComponent<ty::MeshRenderer>(ty::Meshes::Cone(0.35f, 0.9f), orange);
    auto& c = cone.AddComponent<ty::CylinderCollider>();
    c.SetRadius(0.35f);
    c.SetHeight(0.9f);
    c.SetCenter({0.0f, 0.45f, 0.0f});
    cone.AddComponent<ty::Rigidbody>().SetMass(15.0f);
    cone.AddComponent<CollisionDetector>().collision = CollisionDetector::CollisionType::LevelFail;
}

// --- cameras ---

ty::Camera& RigCamera(ty::GameObject& pivot, const std::string& name, glm::vec3 at, float pitch, float fov) {
    ty::GameObject& go = pivot.CreateChild(name);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    auto& cam = go.AddComponent<ty::Camera>();
    cam.fieldOfView = fov;
    cam.farClipPlane = 600.0f;
    return cam;
}

}  // namespace

bool PlayableLevelCount(const std::string& assetsDir, int& count, std::string& error) {
    if (ty::Settings::GetBool(kTestCoursesSetting)) {
        count = static_cast<int>(TestCourses().size());
        return true;
    }
    std::vector<content::LevelEntry> levels;
    if (!content::LoadAllLevels(assetsDir + "/levels", levels, error)) return false;
    count = static_cast<int>(levels.size());
    return true;
}

void BuildLevelScene(ty::Scene& scene) {
    ty::RenderSettings::Reset();
    ty::GameObject& sun = scene.CreateObject("Sun");
    // The yard's look until a level is shown; each level's SettingLook then puts on its own.
    content::ApplyLook(content::LevelSetting::Yard, &sun.AddComponent<ty::Light>());

    // The coin service normally comes kept from the boot scene; a level entered on its own
    // brings one (it holds no state, so two are harmless).
    if (!CashManager::Instance) scene.CreateObject("CashManager").AddComponent<CashManager>();

    // The controller's object wakes only once every field below is wired.
    ty::GameObject& managerObject = scene.CreateObject("GameManager");
    managerObject.SetActive(false);
    auto& gm = managerObject.AddComponent<GameManager>();
    gm.IsEngineRunning = false;  // the player starts the engine (the tutorial's first step)
    // Test-level mode: a designer plays one level and truck whatever the save holds.
    if (int testLevel = ty::Settings::GetInt(kTestLevelSetting); testLevel >= 0) {
        gm.IstestLevels = true;
        gm.currentLevelNumber = testLevel;
        // Checked like the stored truck index: a number past the catalogue would read past it.
        const int truck = ty::Settings::GetInt(kTestTruckSetting);
        const int trucks = static_cast<int>(content::Trucks().size());
        gm.currentTruckIndex = truck >= 0 && truck < trucks ? truck : 0;
        if (gm.currentTruckIndex != truck)
            ty::Log::Warning(std::string("setting \"") + kTestTruckSetting + "\" " + std::to_string(truck) +
                             " is outside the " + std::to_string(trucks) + " trucks; using 0");
    }
    gm.yellowTexture = ty::TextureLibrary::Get("finish_yellow");
    gm.greenTexture = ty::TextureLibrary::Get("finish_green");
    gm.whiteTexture = ty::TextureLibrary::Get("finish_white");

    ty::GameObject& tutorialObject = scene.CreateObject("TutorialScript");
    auto& tutorial = tutorialObject.AddComponent<TutorialScript>();
    ty::GameObject& linksObject = scene.CreateObject("LevelSceneLinks");
    auto& links = linksObject.AddComponent<LevelSceneLinks>();

    level::BuildLevelUi(scene, gm, tutorial, links);
    BuildHouseAds(scene);

    // Engine sound and engine-on object.
    ty::GameObject& engineOn = scene.CreateObject("start_engine");
    auto& engineSound = engineOn.AddComponent<ty::AudioSource>();
    engineSound.clip = ty::AudioLibrary::Get("engine");
    engineSound.loop = true;
    engineSound.SetVolume(0.55f);
    engineOn.SetActive(gm.IsEngineRunning);
    gm.start_engine = &engineOn;
    links.engineSound = &engineSound;

    // Trucks: every catalogue entry, drivable, inactive until chosen.
    const auto& trucks = content::Trucks();
    std::vector<ty::Ref<ty::Transform>> truckTransforms;
    for (size_t i = 0; i < trucks.size(); ++i) {
        content::BuiltTruck built = content::BuildTruck(scene, trucks[i], true);
        ty::GameObject& truck = *built.root;
        truck.SetName("Truck" + std::to_string(i));
        built.finishProbe->AddComponent<PlayerTrigger>();
        level::AddTruckFeedback(built, &engineSound, ty::Settings::GetBool(kTestCoursesSetting));
        if (auto* controller = truck.GetComponent<ty::TruckController>()) controller->mobileControls = gm.mobileControls;
        truck.SetActive(false);
        gm.allTrucks.push_back(&truck);
        gm.reverseCam.push_back(built.reverseCamera);
        truckTransforms.push_back(&truck.transform());
    }

    // Levels: every root with its start point; a course is built when the controller first
    // shows it, so a visit builds one course however many levels ship.
    const bool testCourses = ty::Settings::GetBool(kTestCoursesSetting);
    std::vector<TestCourse> tests = testCourses ? TestCourses() : std::vector<TestCourse>{};
    const size_t levelCount = testCourses ? tests.size() : content::Levels().size();
    for (size_t i = 0; i < levelCount; ++i) {
        const int index = static_cast<int>(i);
        ty::GameObject* course = nullptr;
        if (testCourses) {
            course = &content::CreateLevelRoot(scene, tests[i].entry, index);
            course->AddComponent<LazyContent>([test = std::move(tests[i])](ty::GameObject& root) {
                content::BuildLevelCourseInto(root, test.entry);
                for (size_t k = 0; k < test.cones.size(); ++k) AddCone(root, test.cones[k], static_cast<int>(k));
            });
        } else {
            const content::LevelEntry& entry = content::Levels()[i];
            course = &content::CreateLevelRoot(scene, entry, index);
            course->AddComponent<LazyContent>(
                [&entry](ty::GameObject& root) { content::BuildLevelCourseInto(root, entry); });
        }
        gm.AllLevels.push_back(course);
        gm.playerStartPostion.push_back(course->transform().Find("StartPoint"));
    }
    if (gm.AllLevels.empty() || gm.allTrucks.empty())
        ty::Log::Error("the level scene has " + std::to_string(gm.AllLevels.size()) + " levels and " +
                       std::to_string(gm.allTrucks.size()) + " trucks; it needs at least one of each");

    // Driving cameras on the follow rig: behind, high, close.
    ty::GameObject& rig = scene.CreateObject("FollowPlayer");
    auto& follow = rig.AddComponent<FollowPlayer>();
    follow.damping = 4.0f;
    follow.low = -8;
    follow.high = 35;
    follow.allTrucks = truckTransforms;
    gm.allCams.push_back(&RigCamera(rig, "BehindCamera", {0.0f, 5.0f, -12.0f}, 14.0f, 60.0f));
    gm.allCams.push_back(&RigCamera(rig, "HighCamera", {0.0f, 14.0f, -13.0f}, 42.0f, 60.0f));
    gm.allCams.push_back(&RigCamera(rig, "CloseCamera", {0.0f, 3.2f, -7.0f}, 10.0f, 62.0f));
    gm.allCams[0]->gameObject().SetTag("MainCamera");
    for (size_t i = 1; i < gm.allCams.size(); ++i) gm.allCams[i]->SetEnabled(false);
    gm.allCams[0]->gameObject().AddComponent<ty::AudioListener>();
    scene.CreateObject("CameraFollowScript").AddComponent<CameraFollowScript>();

    // Level-complete rig: follows the truck from the start; its camera is enabled on a win.
    ty::GameObject& completeRig = scene.CreateObject("LevelCompleteCam");
    auto& completeCam = completeRig.AddComponent<LevelCompleteCam>();
    completeCam.damping = 2.0f;
    // Looking down on the truck from above the driving cameras: the pad and the setting round
    // it fill the picture, not the sky.
    completeCam.offset = {24.0f, 0.0f, 0.0f};
    completeCam.rotaitonSpeed = 0.2f;
    ty::Camera& winCam = RigCamera(completeRig, "levelCompleteCam", {0.0f, 4.5f, -11.0f}, 12.0f, 55.0f);
    winCam.depth = 2.0f;
    winCam.SetEnabled(false);
    gm.levelCompleteCam = &winCam;

    // Confetti over the truck on a win.
    ty::GameObject& confetti = completeRig.CreateChild("winParticleEffect");
    confetti.transform().SetLocalPosition({0.0f, 2.5f, 0.0f});
    auto& particles = confetti.AddComponent<ty::ParticleSystem>();
    particles.burstCount = 220;
    particles.duration = 2.5f;
    confetti.SetActive(false);
    gm.winParticleEffect = &confetti;

    managerObject.SetActive(true);
}

}  // namespace scenes
