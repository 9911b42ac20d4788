// Every truck driven into every kind of solid obstacle at full speed: the colliders match what
// is drawn, so the truck never sinks into the obstacle (the deepest contact stays under 5 cm)
// and, in reverse, it is moving away within a second.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenModule.h"
#include "platform/vehicle/TruckController.h"
#include "content/LevelFile.h"
#include "content/TruckBuilder.h"
#include "content/TruckCatalog.h"
#include "app/Runtime.h"

namespace tytest {
namespace {

struct Obstacle {
    const char* what;
    const char* json;  // one course object, standing across the road 70 m ahead
};

// The forklift has zero speed and all three of its targets lie at its own position, so it stands
// still like the other obstacles.
const Obstacle kObstacles[] = {
    {"bay wall", R"({"kind":"box","size":[14,1.0,0.6],"position":[0,0,70],"fail":true})"},
    {"block", R"({"kind":"box","size":[6,2.6,2.4],"position":[0,0,70]})"},
    {"board", R"({"kind":"board","size":[6,2.0,0.12],"position":[0,1.0,70]})"},
    {"bollard", R"({"kind":"cylinder","size":[0.9,1.2,0.9],"position":[0,0,70],"fail":true})"},
    {"cone", R"({"kind":"cone","size":[0.7,1.0,0.7],"position":[0,0,70],"fail":true})"},
    {"barrier post", R"({"kind":"barrier","width":5,"position":[2.85,0,70]})"},
    {"forklift", R"({"kind":"forklift","position":[0,0,71.5],"rotation":[0,90,0],
        "components":{"ForkLifter":{"forkSpeed":0,"targetPoint1":{"position":[0,0,71.5]},
        "targetPoint2":{"position":[0,0,71.5],"rotation":[0,90,0]},
        "targetPoint3":{"position":[0,0,71.5],"rotation":[0,90,0]}}}})"},
};

// The ground is 130 m long and centred on z = 45, so it runs from -20 to 110 and carries the start
// at 0, the obstacle at 70 and the finish at 100. The obstacle is pasted in as text and must be
// one complete JSON object.
std::string Course(const char* obstacle) {
    return std::string(R"({"ground":{"size":[30,130],"center":[0,45]},"objects":[)") + obstacle +
           R"(],"finish":{"position":[0,0,100]}})";
}

// Deepest side-on contact of the truck's body (the ground's contacts face up), in metres: below
// zero while the nearest contact point is still apart, -1 without any.
float Penetration(ty::PhysicsModule& physics, const btCollisionObject* truck) {
    float deepest = -1.0f;
    btDispatcher* d = physics.world().getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a != truck && b != truck) continue;
        // Bodies without contact response, such as triggers, can be driven through. Their overlap
        // is no collision and would otherwise be read as a deep one.
        if (!a->hasContactResponse() || !b->hasContactResponse()) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& c = m->getContactPoint(p);
            // The normal has length 1, so a y part above 0.7 means it lies within about 45 degrees
            // of vertical: the truck resting on something, not running into it.
            if (std::fabs(c.m_normalWorldOnB.y()) > 0.7f) continue;
            // Bullet reports overlap as a negative distance, so the sign is turned: a distance of
            // -0.03 counts as 3 cm deep, and a gap of 0.02 as -0.02.
            deepest = std::max(deepest, -static_cast<float>(c.getDistance()));
        }
    }
    return deepest;
}

// The defaults describe a run that never reached the obstacle. Because deepest starts at zero, the
// negative depths of points still apart never show in it.
struct Impact {
    float deepest = 0.0f;
    float impactKmh = 0.0f;
    bool hit = false;
    bool movedAway = false;
};

// Each run builds its own engine and scene, so nothing carries over from the previous crash. The
// truck drives at full throttle until it has hit and settled, then gets one second in reverse to
// come free.
Impact Crash(const content::TruckEntry& truckEntry, const Obstacle& obstacle) {
    auto engine = std::make_unique<ty::Engine>();
    auto& physics = engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
    engine->AddModule(std::make_unique<ty::TweenModule>());
    ty::SceneManager::SetBuildScene(0, "impact", [](ty::Scene&) {});
    ty::SceneManager::LoadScene(0);
    engine->Frame(1.0f / 60.0f);
    ty::Scene& scene = ty::SceneManager::GetActiveScene();
    content::LevelEntry level;
    // The course text goes straight to the builder without the level loader, which is why it can
    // do without a name, a start and a route.
    level.courseJson = Course(obstacle.json);
    content::BuildLevelCourse(scene, level, 0);
    content::BuiltTruck built = content::BuildTruck(scene, truckEntry, true);
    built.root->transform().SetPosition({0.0f, 0.3f, 0.0f});
    auto* truck = built.root->GetComponent<ty::TruckController>();
    // Input comes from codeInput alone, so a key or gamepad on the machine running the test can't
    // disturb the drive.
    truck->readKeyboard = truck->readGamepad = false;
    truck->codeInput.throttle = 1.0f;
    engine->Frame(1.0f / 60.0f);
    const btCollisionObject* body = built.root->GetComponent<ty::Rigidbody>()->bulletBody();

    Impact r;
    float stuck = 0.0f;
    float lastKmh = 0.0f;
    float topKmh = 0.0f;
    // At most 1200 frames, or 20 simulated seconds. If the obstacle isn't reached by then, hit
    // stays false and the caller reports it.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine->Frame(1.0f / 60.0f);
        const float depth = Penetration(physics, body);
        // A gap under 1 cm already counts as touching; the -1 that stands for no contact does not.
        if (depth > -0.01f && !r.hit) {  // touching
            r.hit = true;
            // Uses the highest speed of the earlier frames, because the speed after this frame may
            // already be reduced by the impact.
            r.impactKmh = topKmh;
        }
        r.deepest = std::max(r.deepest, depth);
        lastKmh = truck->speedKmh();
        if (!r.hit) topKmh = std::max(topKmh, lastKmh);  // a bounce inside one frame hides the first touch
        // Pressed against it, still on full gas, for two seconds: enough.
        if (r.hit && std::fabs(lastKmh) < 1.0f && (stuck += 1.0f / 60.0f) > 2.0f) break;
    }
    if (!r.hit) return r;
    // Measured after the truck has settled against the obstacle, so the distance covered in
    // reverse starts from there and not from the first touch.
    const float z = built.root->transform().position().z;
    // The throttle is still fully open, so changing the gear is enough to drive backwards.
    truck->SetGear(ty::Gear::Reverse);
    for (int frame = 0; frame < 60; ++frame) engine->Frame(1.0f / 60.0f);
    // Both are required: at least 10 cm gained and still rolling back. A small rebound that has
    // come to rest would not pass.
    r.movedAway = built.root->transform().position().z < z - 0.1f && truck->speedKmh() < -0.5f;
    return r;
}

TEST(ObstacleImpact, EveryTruckBouncesOffEveryObstacleAndCanReverseAway) {
    ty::Application::SetAssetsPath(app::FindAssetsDir());
    const auto& trucks = content::Trucks();
    ASSERT_FALSE(trucks.empty());
    for (const content::TruckEntry& t : trucks)
        for (const Obstacle& o : kObstacles) {
            SCOPED_TRACE(t.truckName + " into the " + o.what);
            const Impact r = Crash(t, o);
            // An ASSERT leaves the whole test, so the pairs after this one are not run; the
            // EXPECTs below let the loop go on to the next obstacle.
            ASSERT_TRUE(r.hit) << "never reached it";
            EXPECT_GT(r.impactKmh, 15.0f) << "not at speed";
            EXPECT_LT(r.deepest, 0.05f) << "sank in at " << r.impactKmh << " km/h";
            EXPECT_TRUE(r.movedAway) << "wedged";
            printf("%-16s %-13s %5.1f km/h  %5.3f m  %s\n", t.truckName.c_str(), o.what, r.impactKmh, r.deepest,
                   r.movedAway ? "free" : "WEDGED");
        }
}

}  // namespace
}  // namespace tytest
