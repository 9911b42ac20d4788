/*
 * Steps an engine at 60 frames a second until the truck is parked, has touched a fail zone or runs
 * out of time. PadProbe and CourseProbe note events during a frame, and DriveCourse polls them
 * after it, then copies what they hold into a CourseResult. The engine lives only for one call,
 * but scenes and time are reached through static calls, so drives must run one after another.
 */
#pragma once
// Drives one level's course with one truck, without the level scene: the course and the truck
// come from the content builders, the autopilot drives, and a probe on the truck records the
// finish pad (the truck's finish probe entering the pad's trigger, fitted to that truck as the
// level scene fits it) and every touch of a fail zone.
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "level_objects/CollisionDetector.h"
#include "level_objects/FinishBay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/tween/TweenModule.h"
#include "platform/vehicle/TruckController.h"
#include "scenes/content/LevelFile.h"
#include "scenes/content/TruckBuilder.h"

namespace tytest {

class PadProbe : public ty::Component {
public:
    // Set on entry and never cleared, so it stays true even if the truck rolls off the pad again.
    bool onPad = false;
    void OnTriggerEnter(ty::Collider& other) override {
        if (other.CompareTag("FinishPoint")) onPad = true;
    }
};

class CourseProbe : public ty::Component {
public:
    int failTouches = 0;
    std::string firstFail;
    void OnCollisionEnter(const ty::Collision& c) override {
        // Contacts with objects that have no detector, or one of another type, are not counted.
        if (auto* d = c.gameObject.GetComponent<CollisionDetector>();
            d && d->collision == CollisionDetector::CollisionType::LevelFail) {
            // The old count is compared before it goes up: the first touch sees 0 and stores the
            // name, later ones see 1 or more and leave it.
            if (failTouches++ == 0) firstFail = c.gameObject.name();
        }
    }
};

struct CourseResult {
    // Tells only that the pad was reached; failTouches can be above 0 in the same result, so a
    // clean drive needs both checked.
    bool won = false;
    int failTouches = 0;
    std::string firstFail;
    float seconds = 0.0f;
    glm::vec3 end{0.0f};
};

inline CourseResult DriveCourse(const content::LevelEntry& level, int levelIndex,
                                const content::TruckEntry& truckEntry, float timeout = 150.0f,
                                uint32_t noviceSeed = 0) {
    auto engine = std::make_unique<ty::Engine>();
    engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
    engine->AddModule(std::make_unique<ty::TweenModule>());
    ty::SceneManager::SetBuildScene(0, "course", [](ty::Scene&) {});
    ty::SceneManager::LoadScene(0);
    engine->Frame(1.0f / 60.0f);
    ty::Scene& scene = ty::SceneManager::GetActiveScene();
    ty::GameObject& root = content::BuildLevelCourse(scene, level, levelIndex);
    content::BuiltTruck truck = content::BuildTruck(scene, truckEntry, true);
    truck.root->transform().SetPosition(level.startPosition);
    truck.root->transform().SetEulerAngles(level.startEuler);
    auto& probe = truck.root->AddComponent<CourseProbe>();
    auto& pad = truck.finishProbe->AddComponent<PadProbe>();
    for (FinishBay* bay : root.GetComponentsInChildren<FinishBay>(true)) bay->FitTo(FinishBay::FootprintOf(*truck.root));
    auto* controller = truck.root->GetComponent<ty::TruckController>();
    // Real input devices are shut out, so that the drive depends on the pilot alone.
    controller->readKeyboard = false;
    controller->readGamepad = false;
    auto& pilot = truck.root->AddComponent<app::Autopilot>();
    pilot.Configure(*controller, &root, level.route);
    pilot.novice = noviceSeed > 0;
    pilot.seed = noviceSeed;
    CourseResult r;
    // Taken after the set-up frame, so that frame is not part of the reported seconds.
    const float start = ty::Time::time();
    // The limit is in engine time, not wall-clock time: 150 s at 1/60 s a frame is about 9000
    // frames.
    while (ty::Time::time() - start < timeout) {
        engine->Frame(1.0f / 60.0f);
        if (probe.failTouches > 0) break;
        // Touching the pad is not enough to stop: the drive goes on until the pilot has finished,
        // so a fail zone hit during the last of the parking still counts.
        if (pad.onPad && pilot.finished()) break;
    }
    r.won = pad.onPad;
    r.failTouches = probe.failTouches;
    r.firstFail = probe.firstFail;
    r.seconds = ty::Time::time() - start;
    // Copied while the truck exists; the engine is destroyed on return.
    r.end = truck.root->transform().position();
    return r;
}

}  // namespace tytest
