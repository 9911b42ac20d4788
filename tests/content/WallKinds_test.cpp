// No wall of the levels lets a truck hang on it. Every kind of wall the levels use is either high
// (every truck driven at it on full gas stops at its face, so none gets on top of it) or low
// (every truck drives over it, and one left straddling it drives off): never in between, where
// the wheels climb it but the belly comes to rest on it.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/tween/TweenModule.h"
#include "platform/vehicle/TruckController.h"
#include "content/LevelFile.h"
#include "content/TruckBuilder.h"
#include "content/TruckCatalog.h"

namespace tytest {
namespace {

constexpr float kNearZ = 14.0f;  // every wall's near face

struct Wall {
    bool low;
    const char* what;
    const char* json;  // across the road, its near face 8 m ahead of the truck's front
    float farZ;        // the far face
};

const Wall kWalls[] = {
    {false, "bay wall", R"({"kind":"box","size":[14,1.0,0.6],"position":[0,0,14.3],"fail":true})", 14.6f},
    {false, "tall fail wall", R"({"kind":"box","size":[14,1.4,0.6],"position":[0,0,14.3],"fail":true})", 14.6f},
    {true, "low step", R"({"kind":"box","size":[14,0.3,6.0],"position":[0,-0.099,17.0]})", 20.0f},
    // A deck as the levels build one: a low step up, the deck, a low step down.
    {true, "deck with steps", R"({"kind":"box","size":[14,0.3,6.0],"position":[0,-0.099,17.0]},
        {"kind":"box","size":[14,0.4,20.0],"position":[0,0,30.0]},
        {"kind":"box","size":[14,0.3,6.0],"position":[0,-0.099,43.0]})", 46.0f},
    {true, "kerb", R"({"kind":"kerb","size":[14,0.15,0.3],"position":[0,0,14.15],"rotation":[0,90,0]})", 14.3f},
    {false, "dock", R"({"kind":"dock","size":[14,1.2,3.0],"position":[0,0,15.5]})", 17.0f},
};

std::string Course(const char* wall) {
    return std::string(R"({"ground":{"size":[30,130],"center":[0,45]},"objects":[)") + wall +
           R"(],"finish":{"position":[0,0,100]}})";
}

float WallTop(const Wall& w) {
    const std::string j = w.json;
    const size_t size = j.find("\"size\":[");
    const size_t first = j.find(',', size);
    return std::stof(j.substr(first + 1));
}

enum class Outcome { Stopped, Crossed, Hanging };

Outcome Drive(const content::TruckEntry& truckEntry, const Wall& wall, bool straddling, float& kmh) {
    auto engine = std::make_unique<ty::Engine>();
    engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
    engine->AddModule(std::make_unique<ty::TweenModule>());
    ty::SceneManager::SetBuildScene(0, "walls", [](ty::Scene&) {});
    ty::SceneManager::LoadScene(0);
    engine->Frame(1.0f / 60.0f);
    ty::Scene& scene = ty::SceneManager::GetActiveScene();
    content::LevelEntry level;
    level.courseJson = Course(wall.json);
    content::BuildLevelCourse(scene, level, 0);
    content::BuiltTruck built = content::BuildTruck(scene, truckEntry, true);
    // The front 6 m short of the wall, or the truck's middle over the wall's near face, let down
    // onto it from just above (where a knock or a slope can leave a truck).
    if (straddling) built.root->transform().SetPosition({0.0f, WallTop(wall) + 0.4f, kNearZ + 0.3f});
    else built.root->transform().SetPosition({0.0f, 0.3f, 6.3f - truckEntry.look.length * 0.5f});
    auto* truck = built.root->GetComponent<ty::TruckController>();
    truck->readKeyboard = truck->readGamepad = false;
    truck->codeInput.throttle = 1.0f;
    for (int frame = 0; frame < 60 * 12; ++frame) engine->Frame(1.0f / 60.0f);
    kmh = truck->speedKmh();
    const float rear = built.root->transform().position().z - truckEntry.look.length * 0.5f;
    if (rear > wall.farZ) return Outcome::Crossed;
    const float front = rear + truckEntry.look.length;
    // Held by its near face, or still on the move over it; otherwise it rests on top of it.
    if (front < kNearZ + 0.8f || std::fabs(kmh) > 3.0f) return Outcome::Stopped;
    return Outcome::Hanging;
}

TEST(WallKinds, NoTruckHangsOnAnyKindOfWall) {
    ty::Application::SetAssetsPath(app::FindAssetsDir());
    const auto& trucks = content::Trucks();
    ASSERT_FALSE(trucks.empty());
    for (const Wall& w : kWalls)
        for (const content::TruckEntry& t : trucks) {
            float kmh = 0.0f;
            const Outcome driven = Drive(t, w, false, kmh);
            EXPECT_EQ(driven, w.low ? Outcome::Crossed : Outcome::Stopped)
                << t.truckName << " driven at the " << w.what << " (" << (w.low ? "low" : "high") << "): " << kmh << " km/h";
            Outcome across = Outcome::Stopped;
            if (w.low) {
                across = Drive(t, w, true, kmh);
                EXPECT_EQ(across, Outcome::Crossed) << t.truckName << " left across the " << w.what << ": " << kmh << " km/h";
            }
            printf("%-16s %-18s driven at: %s  across: %s\n", w.what, t.truckName.c_str(),
                   driven == Outcome::Crossed ? "crossed" : driven == Outcome::Stopped ? "stopped" : "HANGING",
                   !w.low ? "-" : across == Outcome::Crossed ? "drove off" : "HANGING");
        }
}

}  // namespace
}  // namespace tytest
