// A truck driven off the course across the grass must stay on the world: the solid verge ends
// some way out, and past it nothing would hold the truck up.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/vehicle/TruckController.h"
#include "content/LevelFile.h"
#include "content/TruckBuilder.h"
#include "content/TruckCatalog.h"

namespace tytest {
namespace {

std::string Assets() {
    const char* a = std::getenv("TY_ASSETS");
    return a ? a : TY_SOURCE_ASSETS;
}

struct Heading {
    const char* name;
    float yaw;  // degrees; 0 faces +z
};

class DrivingAway : public ::testing::TestWithParam<Heading> {};

TEST_P(DrivingAway, FromTheFirstCourseTheTruckStaysOnTheGround) {
    ty::Log::SetConsole(false);
    std::vector<content::LevelEntry> levels;
    std::vector<content::TruckEntry> trucks;
    std::string error;
    ASSERT_TRUE(content::LoadAllLevels(Assets() + "/levels", levels, error)) << error;
    ASSERT_TRUE(content::LoadTruckCatalog(Assets() + "/trucks.json", trucks, error)) << error;

    auto engine = std::make_unique<ty::Engine>();
    engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
    ty::SceneManager::SetBuildScene(0, "course", [](ty::Scene&) {});
    ty::SceneManager::LoadScene(0);
    engine->Frame(1.0f / 60.0f);
    ty::Scene& scene = ty::SceneManager::GetActiveScene();
    content::BuildLevelCourse(scene, levels[0], 0);
    content::BuiltTruck truck = content::BuildTruck(scene, trucks[0], true);
    truck.root->transform().SetPosition(levels[0].startPosition);
    truck.root->transform().SetEulerAngles({0.0f, GetParam().yaw, 0.0f});
    auto* controller = truck.root->GetComponent<ty::TruckController>();
    controller->readKeyboard = false;
    controller->readGamepad = false;
    controller->SetEngineRunning(true);
    // Full gas straight on for a minute, away from the course: far past the asphalt and the
    // verge at the speed the truck reaches.
    controller->codeInput.throttle = 1.0f;
    float lowest = 0.0f;
    for (int f = 0; f < 60 * 60; ++f) {
        engine->Frame(1.0f / 60.0f);
        lowest = std::min(lowest, truck.root->transform().position().y);
    }
    EXPECT_GT(lowest, -2.0f) << GetParam().name << ": the truck fell off the world";
}

INSTANTIATE_TEST_SUITE_P(Headings, DrivingAway,
                         ::testing::Values(Heading{"back", 180.0f}, Heading{"backLeft", -135.0f},
                                           Heading{"backRight", 135.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tytest
