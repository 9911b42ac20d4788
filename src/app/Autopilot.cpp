#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "level_objects/CollisionDetector.h"
#include "level_objects/FinishBay.h"
#include "level_play/GameManager.h"
#include "platform/ui/Scrollbar.h"
#include "level_objects/ForkLifter.h"
#include "level_objects/LeftRightMove.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TruckController.h"

namespace app {

namespace {
constexpr float kStopDecel = 1.6f;    // m/s², planned braking towards a stop
constexpr float kLateralAccel = 1.2f;  // m/s², speed limit in curves
constexpr float kHazardRadius = 2.2f;  // half the size of a moving obstacle, with margin
constexpr float kHazardMargin = 1.4f;  // kept between the truck's side and a moving vehicle's box
constexpr float kSample = 0.5f;        // metres between path samples
constexpr float kHandsSeconds = 1.2f;  // how long a novice's steering or pedal error lasts

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void Autopilot::Configure(ty::TruckController& t, ty::GameObject* levelRoot,
                          const std::vector<content::RoutePoint>& points) {
    truck = &t;
    level = levelRoot;
    route = points;
    const TruckFootprint f = FinishBay::FootprintOf(t.gameObject());
    if (f.size.x > 0.0f) {
        truckLength = f.size.y;
        truckWidth = f.size.x;
    }
    configured_ = false;
    finished_ = false;
}

void Autopilot::BuildLegs(glm::vec3 from) {
    legs_.clear();
    Leg cur;
    cur.points.push_back(Flat(from));
    cur.speeds.push_back(0.0f);
    cur.reverse = !route.empty() && route.front().reverse;
    for (const auto& rp : route) {
        if (rp.reverse != cur.reverse && cur.points.size() > 1) {
            const glm::vec3 last = cur.points.back();
            legs_.push_back(cur);
            cur = Leg{};
            cur.points.push_back(last);
            cur.speeds.push_back(0.0f);
            cur.reverse = rp.reverse;
        }
        cur.points.push_back(Flat(rp.position));
        cur.speeds.push_back(rp.speed > 0.0f ? rp.speed : (rp.reverse ? reverseSpeed : cruiseSpeed));
    }
    legs_.push_back(cur);
    for (Leg& l : legs_) {
        l.cumulative.assign(l.points.size(), 0.0f);
        for (size_t i = 1; i < l.points.size(); ++i)
            l.cumulative[i] = l.cumulative[i - 1] + glm::distance(l.points[i - 1], l.points[i]);
    }
}

glm::vec3 Autopilot::PointAt(const Leg& leg, float s) const {
    const float total = leg.cumulative.back();
    if (s >= total && leg.points.size() >= 2) {
        // Beyond the end: straight on along the last segment, so steering stays calm there.
        const glm::vec3 a = leg.points[leg.points.size() - 2], b = leg.points.back();
        const float len = glm::distance(a, b);
        return len > 1e-4f ? b + (b - a) / len * (s - total) : b;
    }
    for (size_t i = 1; i < leg.points.size(); ++i)
        if (s <= leg.cumulative[i]) {
            const float len = leg.cumulative[i] - leg.cumulative[i - 1];
            const float f = len > 1e-4f ? (s - leg.cumulative[i - 1]) / len : 1.0f;
            return glm::mix(leg.points[i - 1], leg.points[i], std::clamp(f, 0.0f, 1.0f));
        }
    return leg.points.back();
}

float Autopilot::Project(const Leg& leg, glm::vec3 p, float fromS) const {
    // Closest point of the polyline, never going back along it more than a little.
    float best = fromS, bestD = 1e30f;
    for (size_t i = 1; i < leg.points.size(); ++i) {
        const glm::vec3 a = leg.points[i - 1], b = leg.points[i];
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        float f = len2 > 1e-8f ? glm::dot(p - a, ab) / len2 : 0.0f;
        f = std::clamp(f, 0.0f, 1.0f);
        const float s = leg.cumulative[i - 1] + f * std::sqrt(len2);
        if (s < fromS - 1.0f) continue;
        const float d = glm::distance(a + ab * f, p);
        if (d < bestD - 1e-4f) {
            bestD = d;
            best = s;
        }
    }
    return std::max(best, fromS);
}

float Autopilot::LegSpeedAt(const Leg& leg, float s) const {
    for (size_t i = 1; i < leg.points.size(); ++i)
        if (s <= leg.cumulative[i]) return leg.speeds[i];
    return leg.speeds.back();
}

// --- moving obstacles ----------------------------------------------------------------------

// The hazard's axes are read once per look at it, not at every path sample.
Autopilot::Footprint Autopilot::FootprintOf(ty::Component* hazard, glm::vec2 half) {
    Footprint f{half, glm::vec3(0.0f), glm::vec3(0.0f)};
    if (half.x > 0.0f) {
        f.right = Flat(hazard->transform().right());
        f.fwd = Flat(hazard->transform().forward());
    }
    return f;
}

// Room between a point of the path and the hazard standing at `at`, less the truck's half width:
// a forklift counts as a disc, a sliding block or a crossing vehicle as its turned box.
float Autopilot::HazardGap(const Footprint& f, glm::vec3 at, glm::vec3 p) const {
    const glm::vec3 d = Flat(p) - Flat(at);
    if (f.half.x <= 0.0f) return glm::length(d) - truckWidth * 0.5f - kHazardRadius;
    const float dx = std::max(std::fabs(glm::dot(d, f.right)) - f.half.x, 0.0f);
    const float dz = std::max(std::fabs(glm::dot(d, f.fwd)) - f.half.y, 0.0f);
    return std::hypot(dx, dz) - truckWidth * 0.5f - kHazardMargin;
}

bool Autopilot::HazardInCorridor(const Crossing& c, float time) const {
    glm::vec3 at = c.hazard->transform().position();
    if (auto* m = dynamic_cast<LeftRightMove*>(c.hazard)) {
        if (!m->WoodRigidBody || !m->startPos) return false;
        at = m->TargetAt(time, ty::Time::fixedDeltaTime());
    }
    const Leg& leg = legs_[static_cast<size_t>(leg_)];
    const Footprint f = FootprintOf(c.hazard, c.half);
    for (float s = c.sIn; s <= c.sOut; s += kSample)
        if (HazardGap(f, at, PointAt(leg, s)) < 0.0f) return true;
    return false;
}

void Autopilot::PrepareCrossings() {
    crossings_.clear();
    if (!level) return;
    std::vector<ty::Component*> hazards;
    for (auto* m : level->GetComponentsInChildren<LeftRightMove>())
        if (m->gameObject().GetComponent<CollisionDetector>()) hazards.push_back(m);
    for (auto* f : level->GetComponentsInChildren<ForkLifter>()) hazards.push_back(f);
    const Leg& leg = legs_[static_cast<size_t>(leg_)];
    const float total = leg.cumulative.back();
    for (ty::Component* h : hazards) {
        // A mover's own box (a block, a car, a truck crossing); a forklift is a disc.
        glm::vec2 half(0.0f);
        if (dynamic_cast<LeftRightMove*>(h))
            for (auto* b : h->gameObject().GetComponents<ty::BoxCollider>())
                if (!b->isTrigger()) half = glm::max(half, glm::vec2(b->size().x, b->size().z) * 0.5f);
        // Where the obstacle can be: one period of a mover, the whole path of a forklift.
        std::vector<glm::vec3> spots;
        if (auto* m = dynamic_cast<LeftRightMove*>(h)) {
            if (!m->startPos) continue;
            // One whole period of the slowest of its sines (at least 16 s).
            float slowest = 1e9f;
            for (float w : {m->Xspeed, m->Yspeed, m->Zspeed})
                if (std::fabs(w) > 1e-3f) slowest = std::min(slowest, std::fabs(w));
            const float period = std::clamp(6.2832f / slowest, 16.0f, 60.0f);
            for (int i = 0; i < 96; ++i) {
                const float t = ty::Time::time() + i * period / 96.0f;
                spots.push_back(Flat(m->TargetAt(t, ty::Time::fixedDeltaTime())));
            }
        } else if (auto* f = dynamic_cast<ForkLifter*>(h)) {
            glm::vec3 prev = Flat(f->transform().position());
            for (auto* tp : {f->targetPoint1.TryGet(), f->targetPoint2.TryGet(), f->targetPoint3.TryGet()}) {
                if (!tp) continue;
                const glm::vec3 next = Flat(tp->position());
                for (float a = 0.0f; a <= 1.0f; a += 0.05f) spots.push_back(glm::mix(prev, next, a));
                prev = next;
            }
        }
        float sIn = 1e9f, sOut = -1e9f;
        const Footprint footprint = FootprintOf(h, half);
        for (float s = 0.0f; s <= total + 0.01f; s += kSample) {
            const glm::vec3 onPath = PointAt(leg, s);
            for (const glm::vec3& p : spots)
                if (HazardGap(footprint, p, onPath) < 0.0f) {
                    sIn = std::min(sIn, s);
                    sOut = std::max(sOut, s);
                }
        }
        if (sIn <= sOut) crossings_.push_back({h, sIn, sOut, half});
    }
}

bool Autopilot::HazardMayBlock(const Crossing& c, float s, float targetSpeed) const {
    const float half = truckLength * 0.5f + 0.8f;
    if (s + half >= c.sIn) return false;  // committed: the nose is in, drive on through
    if (auto* f = dynamic_cast<ForkLifter*>(c.hazard)) return f->leg() < 4;
    // Time window in which the truck would occupy the crossing at its cruise speed.
    // Time to cover a distance from the current speed, accelerating towards the target.
    const float v0 = truck ? std::fabs(truck->forwardSpeed()) : 0.0f;
    const float vmax = std::max(targetSpeed, 1.0f);
    const float a = truck ? std::max(0.5f, 0.7f * truck->tuning().acceleration) : 1.0f;
    auto timeFor = [&](float d) {
        if (d <= 0.0f) return 0.0f;
        const float dAcc = std::max(0.0f, (vmax * vmax - v0 * v0) / (2.0f * a));
        if (d <= dAcc) return (std::sqrt(v0 * v0 + 2.0f * a * d) - v0) / a;
        return (vmax - v0) / a + (d - dAcc) / vmax;
    };
    const float enter = timeFor(c.sIn - (s + half));
    const float exit = timeFor(c.sOut - (s - half)) + 0.6f;
    const float now = ty::Time::time();
    for (float t = std::max(0.0f, enter - 0.8f); t <= exit; t += 0.1f)
        if (HazardInCorridor(c, now + t)) return true;
    return false;
}

// --- driving -------------------------------------------------------------------------------

void Autopilot::FixedUpdate() {
    ty::TruckController* t = truck.TryGet();
    if (!t || route.empty()) return;
    if (!configured_) {
        BuildLegs(t->transform().position());
        leg_ = 0;
        s_ = 0.0f;
        stopping_ = false;
        finished_ = false;
        configured_ = true;
        pending_.clear();
        rng_ = seed * 2654435761u + 12345u;
        wander_ = foot_ = 0.0f;
        PrepareCrossings();
    }
    ty::VehicleInput in;
    if (finished_) {
        in.brake = 1.0f;
        Apply(*t, in);
        return;
    }
    const Leg& leg = legs_[static_cast<size_t>(leg_)];
    if (auto* g = gearSelector.TryGet()) {
        const float want = leg.reverse ? 1.0f : 0.0f;
        if (g->value() != want) g->SetValue(want);
    } else {
        t->SetGear(leg.reverse ? ty::Gear::Reverse : ty::Gear::Forward);
    }

    const glm::vec3 pos = Flat(t->transform().position());
    glm::vec3 fwd = Flat(t->transform().forward());
    if (glm::length(fwd) < 1e-4f) fwd = {0, 0, 1};
    fwd = glm::normalize(fwd);
    const float speed = t->forwardSpeed();  // signed
    const float along = leg.reverse ? -speed : speed;
    s_ = Project(leg, pos, s_);
    const float total = leg.cumulative.back();
    const float remaining = total - s_;
    const glm::vec3 end = leg.points.back();
    // Past the end point (it lies behind us in the direction of travel) counts as reached.
    const glm::vec3 heading = leg.reverse ? -fwd : fwd;
    const bool passed = glm::dot(end - pos, heading) < 0.0f && remaining < 1.5f;

    if (!stopping_ && (remaining < 0.35f || passed)) stopping_ = true;
    if (stopping_) {
        in.brake = 1.0f;
        if (std::fabs(speed) < 0.15f) {
            if (leg_ + 1 < static_cast<int>(legs_.size())) {
                ++leg_;
                s_ = 0.0f;
                stopping_ = false;
                PrepareCrossings();
            } else {
                finished_ = true;
            }
        }
        Apply(*t, in);
        return;
    }

    // Pure pursuit: a look-ahead point on the path, the arc through it, the steering for it.
    const float lookAhead = std::clamp(2.5f + 0.6f * std::fabs(speed), 3.0f, 7.0f);
    float reach = s_ + lookAhead;
    if (novice)  // no further than the next waypoint ahead
        for (size_t i = 1; i < leg.cumulative.size(); ++i)
            if (leg.cumulative[i] > s_ + 0.5f) {
                reach = std::min(reach, std::max(leg.cumulative[i], s_ + 2.0f));
                break;
            }
    const glm::vec3 target = PointAt(leg, reach);
    const glm::vec3 toTarget = target - pos;
    const float dist = std::max(glm::length(toTarget), 0.5f);
    // The truck's right (+x) turned to the heading; positive steering turns towards it.
    const glm::vec3 rightOfHeading{heading.z, 0.0f, -heading.x};
    // Signed angle from the heading to the target, positive to the right.
    const float alpha = std::atan2(glm::dot(toTarget, rightOfHeading), glm::dot(toTarget, heading));
    const float curvature = 2.0f * std::sin(alpha) / dist;
    const float wheelbase = t->tuning().wheelbase;
    float steerDeg = glm::degrees(std::atan(curvature * wheelbase));
    if (leg.reverse) steerDeg = -steerDeg;
    const float limit = t->SteerLimitDegrees(t->speedKmh());
    in.steer = std::clamp(steerDeg / std::max(limit, 1.0f), -1.0f, 1.0f);

    // Speed: the leg's speed, less in curves, falling to zero at the leg's end.
    float target_v = LegSpeedAt(leg, s_ + 1.0f);
    target_v = std::min(target_v, std::sqrt(kLateralAccel / std::max(std::fabs(curvature), 1e-3f)));
    target_v = std::min(target_v, std::max(0.6f, std::sqrt(2.0f * kStopDecel * std::max(remaining - 0.3f, 0.0f))));
    target_v = std::max(target_v, 0.6f);
    // Hold before a crossing while an obstacle may be there.
    holding_ = false;
    for (const Crossing& c : crossings_)
        if (HazardMayBlock(c, s_, target_v)) {
            const float stopAt = c.sIn - truckLength * 0.5f - 1.5f;
            const float gap = stopAt - s_;
            holding_ = true;
            target_v = std::min(target_v, gap > 0.3f ? std::sqrt(2.0f * kStopDecel * gap) * 0.8f : 0.0f);
        }
    const float err = target_v - along;
    if (along < -0.3f) {
        in.brake = 1.0f;  // rolling the wrong way: stop first
    } else if (err > 0.0f) {
        in.throttle = std::clamp(0.35f + 0.5f * err, 0.0f, 1.0f);
    } else if (err < -0.4f || target_v <= 0.01f) {
        in.brake = std::clamp(-0.5f * err, 0.15f, 1.0f);
    }
    Apply(*t, in);
}

void Autopilot::Apply(ty::TruckController& t, ty::VehicleInput in) {
    if (!novice) {
        t.codeInput = in;
        return;
    }
    auto uniform = [this] {  // -1..1, from the attempt's own seed
        rng_ = rng_ * 1664525u + 1013904223u;
        return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    // A slow wander of the hands on the wheel and of the foot on the pedal: each a random walk
    // pulled back to zero over kHandsSeconds, whose spread is the noise given.
    const float dt = ty::Time::fixedDeltaTime();
    const float kick = std::sqrt(2.0f * dt / kHandsSeconds) * 1.732f;  // uniform() has a spread of 1/sqrt(3)
    wander_ += -wander_ * dt / kHandsSeconds + steerNoise * kick * uniform();
    foot_ += -foot_ * dt / kHandsSeconds + throttleNoise * kick * uniform();
    in.steer = std::clamp(in.steer + wander_, -1.0f, 1.0f);
    if (in.throttle > 0.0f) in.throttle = std::clamp(in.throttle * (1.0f + foot_), 0.0f, 1.0f);
    pending_.push_back(in);
    const size_t lag = static_cast<size_t>(std::lround(reactionDelay / std::max(ty::Time::fixedDeltaTime(), 1e-3f)));
    if (pending_.size() <= lag) {
        t.codeInput = {};
        return;
    }
    t.codeInput = pending_.front();
    pending_.erase(pending_.begin());
}

void Autopilot::OnDisable() {
    if (auto* t = truck.TryGet()) t->codeInput = {};
}

Autopilot* Autopilot::EngageOnCurrentLevel() {
    GameManager* gm = GameManager::Instance.TryGet();
    if (!gm || !gm->isActiveAndEnabled()) return nullptr;
    const auto& levels = content::Levels();
    const size_t li = static_cast<size_t>(gm->currentLevelNumber);
    const size_t ti = static_cast<size_t>(gm->currentTruckIndex);
    if (li >= gm->AllLevels.size() || li >= levels.size() || ti >= gm->allTrucks.size()) return nullptr;
    ty::GameObject* truckObject = gm->allTrucks[ti].TryGet();
    ty::GameObject* levelRoot = gm->AllLevels[li].TryGet();
    if (!truckObject || !levelRoot || !truckObject->activeInHierarchy()) return nullptr;
    auto* controller = truckObject->GetComponent<ty::TruckController>();
    if (!controller) return nullptr;
    if (!gm->IsEngineRunning) gm->TurnEngineOnandOff();
    Autopilot* pilot = truckObject->GetComponent<Autopilot>();
    if (!pilot) pilot = &truckObject->AddComponent<Autopilot>();
    pilot->Configure(*controller, levelRoot, levels[li].route);
    pilot->gearSelector = gm->gearScrollbar;
    return pilot;
}

int Autopilot::LivesLost() {
    GameManager* gm = GameManager::Instance.TryGet();
    return gm ? gm->timesFailed : 0;
}

int Autopilot::LevelOutcome() {
    if (GameManager::IsLevelComplete) return 1;
    if (GameManager::IsLevelFail) return -1;
    return 0;
}

}  // namespace app

using app::Autopilot;
TY_REFLECT(Autopilot) {
    r.Field("truckLength", &Autopilot::truckLength);
    r.Field("truckWidth", &Autopilot::truckWidth);
    r.Field("cruiseSpeed", &Autopilot::cruiseSpeed);
    r.Field("reverseSpeed", &Autopilot::reverseSpeed);
}
