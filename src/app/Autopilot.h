#pragma once
// Drives a truck along a level's authored route with the player's own controls: it writes the
// vehicle kit's code input (gas, brake, steering) and picks the gear, and never moves the truck
// itself. Pure pursuit on the waypoints of each leg (a run of waypoints with the same gear),
// speed control with braking towards each leg's end, a stop and gear change between legs, and
// a final stop on the finish pad. Moving fail zones (sine movers, forklifts) found under the
// level root are waited for: the truck holds before a crossing while the obstacle's predicted
// path would meet it there (a sliding block or a crossing car or truck counted by its own box,
// over one whole period of its motion).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "scenes/content/LevelFile.h"

#include "platform/vehicle/VehicleInput.h"

namespace ty {
class Scrollbar;
class TruckController;
}

namespace app {

class Autopilot : public ty::Component {
public:
    ty::Ref<ty::TruckController> truck;
    ty::Ref<ty::GameObject> level;  // the level root; its moving fail zones are waited for
    std::vector<content::RoutePoint> route;
    float truckLength = 8.0f;
    float truckWidth = 2.5f;
    float cruiseSpeed = 5.0f;    // m/s, forward legs without their own speed
    float reverseSpeed = 2.2f;   // m/s, reverse legs
    // A novice at the wheel: acts on what it saw a reaction delay ago, steers and works the
    // pedals with seeded noise, and looks no further ahead than the next waypoint.
    bool novice = false;
    uint32_t seed = 1;
    float reactionDelay = 0.25f;  // s
    float steerNoise = 0.2f;      // spread of the steering error, of full lock
    float throttleNoise = 0.3f;   // spread of the pedal error
    // The HUD's gear selector (0 forward, 1 reverse); without one the gear is set directly.
    ty::Ref<ty::Scrollbar> gearSelector;

    // Engages the autopilot on the level being played in the level scene: starts the engine
    // with the HUD's switch if it is off and drives the current truck with the HUD's gear
    // selector. nullptr when no level is being played.
    static Autopilot* EngageOnCurrentLevel();
    // Outcome of the level being played: 1 won, -1 failed, 0 still going.
    static int LevelOutcome();
    // Lives lost so far on the level being played.
    static int LivesLost();

    // Sets up the route from a level entry and the truck's size from its colliders.
    void Configure(ty::TruckController& t, ty::GameObject* levelRoot,
                   const std::vector<content::RoutePoint>& points);
    bool finished() const { return finished_; }
    int legIndex() const { return leg_; }
    bool holding() const { return holding_; }

    void FixedUpdate() override;
    void OnDisable() override;  // lets go of the controls
    int ExecutionOrder() const override { return -100; }  // before the truck reads its input

private:
    struct Leg {
        std::vector<glm::vec3> points;  // polyline, starting where the previous leg ended
        std::vector<float> speeds;      // target speed towards each point
        std::vector<float> cumulative;  // path length at each point
        bool reverse = false;
    };
    struct Crossing {
        ty::Component* hazard;
        float sIn, sOut;  // path interval of the current leg that the hazard can reach
        glm::vec2 half;   // the hazard's half extents along its own x and z (a crossing car, a truck)
    };
    void BuildLegs(glm::vec3 from);
    void PrepareCrossings();
    glm::vec3 PointAt(const Leg& leg, float s) const;
    float Project(const Leg& leg, glm::vec3 p, float fromS) const;
    bool HazardInCorridor(const Crossing& c, float time) const;
    struct Footprint {  // a hazard's shape on the ground as it stands
        glm::vec2 half;   // as in Crossing; zero for a disc
        glm::vec3 right, fwd;
    };
    static Footprint FootprintOf(ty::Component* hazard, glm::vec2 half);
    float HazardGap(const Footprint& f, glm::vec3 at, glm::vec3 p) const;
    bool HazardMayBlock(const Crossing& c, float s, float speed) const;
    float LegSpeedAt(const Leg& leg, float s) const;

    void Apply(ty::TruckController& t, ty::VehicleInput in);  // through the novice's hands
    std::vector<ty::VehicleInput> pending_;  // what the novice decided, oldest first
    uint32_t rng_ = 0;
    float wander_ = 0.0f;  // the novice's slow steering error, of full lock
    float foot_ = 0.0f;    // and pedal error, of the pedal
    std::vector<Leg> legs_;
    std::vector<Crossing> crossings_;
    int leg_ = 0;
    float s_ = 0.0f;
    bool stopping_ = false;
    bool finished_ = false;
    bool holding_ = false;
    bool configured_ = false;
};

}  // namespace app
