/*
 * Drives a truck as a Bullet raycast vehicle built on the object's Rigidbody. Each FixedUpdate
 * makes sure the vehicle exists, merges the input sources and sets steering, engine force and
 * brake per wheel; the physics world then runs the vehicle as an action in its own substeps, and
 * LateUpdate places the wheel objects from the result. SetTuning() and OnEnable() only raise
 * restart_, and the rebuild happens in the next FixedUpdate. The world holds a plain pointer to
 * the vehicle, so it must be taken out of the world before it is freed.
 */
#include "platform/vehicle/TruckController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/MobileControls.h"

namespace ty {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kStickDeadZone = 0.15f;

// Wheel rays see solid colliders only (a finish pad's trigger must not hold the wheels up) and
// never the truck's own chassis.
class SolidRaycaster : public btVehicleRaycaster {
public:
    SolidRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* skip = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // Keys are all or nothing and set the full value; the analogue triggers below can
                // then only raise it.
                if (proxy->m_clientObject == skip) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to);
        cb.skip = chassis_;
        // Bullet checks the filter both ways: the collider's group must be in this mask, and the
        // collider's own mask must accept SolidQuery.
        cb.m_collisionFilterGroup = PhysicsGroup::SolidQuery;
        cb.m_collisionFilterMask =
            PhysicsGroup::Dynamic | PhysicsGroup::Static | PhysicsGroup::Kinematic;
        world_.rayTest(from, to, cb);
        if (!cb.hasHit() || !cb.m_collisionObject->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* chassis_;
};

// The controller sets each wheel's brake as the impulse of one engine step; Bullet spends it per
// physics substep, so each substep gets its share and braking does not grow with the substeps.
class SubstepVehicle : public btRaycastVehicle {
public:
    SubstepVehicle(const btVehicleTuning& t, btRigidBody* body, btVehicleRaycaster* caster, btScalar engineStep)
        : btRaycastVehicle(t, body, caster), engineStep_(engineStep) {}

    void updateAction(btCollisionWorld* world, btScalar step) override {
        // With an engine step of 0.02 s and a substep of 0.01 s the share is 0.5, so a brake of
        // 100 is spent as 50 and 50. An engine step of zero leaves the brake whole.
        const btScalar share = engineStep_ > 0 ? step / engineStep_ : btScalar(1);
        const int n = getNumWheels();
        btScalar kept[8];
        for (int i = 0; i < n && i < 8; ++i) {
            kept[i] = getWheelInfo(i).m_brake;
            getWheelInfo(i).m_brake = kept[i] * share;
        }
        btRaycastVehicle::updateAction(world, step);
        // The full values are put back so that the next substep takes its share of the whole and
        // not of an already reduced brake.
        for (int i = 0; i < n && i < 8; ++i) getWheelInfo(i).m_brake = kept[i];
    }

private:
    btScalar engineStep_;
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

TruckController::TruckController() = default;

TruckController::~TruckController() { RemoveVehicle(); }

void TruckController::SetTuning(const TruckTuning& t) {
    tuning_ = t;
    // Any count other than three or more becomes two axles: 0 gives 2 and 5 gives 3.
    tuning_.axles = tuning_.axles >= 3 ? 3 : 2;
    if (rigidbody_) {
        rigidbody_->SetMass(tuning_.mass);
        rigidbody_->SetCenterOfMass({0.0f, tuning_.CenterOfMassHeight(), 0.0f});
    }
    restart_ = true;
}

void TruckController::Awake() {
    rigidbody_ = gameObject().GetComponent<Rigidbody>();
    if (!rigidbody_) {
        Log::Error("TruckController on '" + name() + "' needs a Rigidbody on the same object");
        return;
    }
    // Bullet does not wake a sleeping body when a force is applied, so a truck that had come to
    // rest could ignore the throttle.
    rigidbody_->SetNeverSleep(true);
    // Applies the tuning again now that the body is known, as an earlier SetTuning() could not set
    // its mass and centre of mass.
    SetTuning(tuning_);
}

void TruckController::OnEnable() {
    lastInput_ = {};
    steerDegrees_ = 0.0f;
    restart_ = true;
}

void TruckController::OnDisable() {
    lastInput_ = {};
    steerDegrees_ = 0.0f;
    Park();
    // Leaving the world is a change to the world: it waits for the next step. A truck whose
    // object stays active keeps its wheels (parked) until it is enabled again.
    if (module_ && !moduleAlive_.expired())
        module_->Defer(*this, [this] {
            // Tested when the deferred call runs, not when it is queued, so an object switched off
            // and on again in between keeps its vehicle.
            if (!gameObject().activeInHierarchy()) RemoveVehicle();
        });
}

void TruckController::OnDestroy() { RemoveVehicle(); }

int TruckController::wheelCount() const { return vehicle_ ? vehicle_->getNumWheels() : 0; }

bool TruckController::IsWheelOnGround(int i) const {
    return vehicle_ && i >= 0 && i < vehicle_->getNumWheels() &&
           vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

float TruckController::forwardSpeed() const {
    btRigidBody* b = rigidbody_ ? rigidbody_->bulletBody() : nullptr;
    if (!b) return 0.0f;
    // Column 2 of the basis is the body's z axis in world space, its forward direction. The result
    // is negative when rolling backwards, and sideways sliding adds nothing.
    btVector3 fwd = b->getWorldTransform().getBasis().getColumn(2);
    return static_cast<float>(b->getLinearVelocity().dot(fwd));
}

float TruckController::speedKmh() const { return forwardSpeed() * 3.6f; }

float TruckController::SteerLimitDegrees(float kmh) const {
    float f = tuning_.topSpeedKmh > 0.0f ? Clamp01(std::fabs(kmh) / tuning_.topSpeedKmh) : 0.0f;
    // The limit falls in a straight line from maxSteerDegrees at rest to atTop at top speed. With
    // 40 degrees at rest, 10 at top and control 0.5 the factor is 1, so half the top speed allows
    // 25 degrees. The min below keeps the limit from growing with speed.
    float atTop = tuning_.minSteerDegreesAtTop * (0.75f + 0.5f * tuning_.control);
    atTop = std::min(atTop, tuning_.maxSteerDegrees);
    return tuning_.maxSteerDegrees + (atTop - tuning_.maxSteerDegrees) * f;
}

float TruckController::EngineForceAt(float throttle, float kmh) const {
    if (!engineRunning_) return 0.0f;
    bool reverse = gear_ == Gear::Reverse;
    float top = reverse ? tuning_.reverseTopSpeedKmh : tuning_.topSpeedKmh;
    if (!(top > 0.0f)) return 0.0f;
    // Speed in the direction of drive; rolling the other way gets full force.
    float along = std::max(0.0f, reverse ? -kmh : kmh) / top;
    if (along >= 1.0f) return 0.0f;
    // The force fades with the square of the speed: half the top speed leaves 1 - 0.25 = 75
    // percent, and the top speed leaves none. Reverse drive returns a negative force.
    float force = Clamp01(throttle) * tuning_.EngineForce() * (1.0f - along * along);
    return reverse ? -force : force;
}

bool TruckController::EnsureVehicle() {
    if (!rigidbody_ || rigidbody_->IsDestroyRequested() || !rigidbody_->bulletBody()) return false;
    if (vehicle_ && !restart_) return true;
    bool restarting = vehicle_ != nullptr || restart_;
    CreateVehicle();
    // A requested restart also stops the body, so the new suspension does not start with the speed
    // and forces of the old run.
    if (restarting) {
        btRigidBody* b = rigidbody_->bulletBody();
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->clearForces();
    }
    restart_ = false;
    return vehicle_ != nullptr;
}

void TruckController::CreateVehicle() {
    // The old vehicle leaves first, otherwise two actions would push the same body.
    RemoveVehicle();
    PhysicsModule* m = PhysicsModule::Current();
    btRigidBody* body = rigidbody_ ? rigidbody_->bulletBody() : nullptr;
    if (!m || !body) return;
    module_ = m;
    moduleAlive_ = m->aliveToken();

    btRaycastVehicle::btVehicleTuning vt;
    const TruckTuning& t = tuning_;
    vt.m_suspensionStiffness = t.suspensionStiffness;
    // Bullet takes damping as an absolute value, so the tuning's ratios are scaled by the critical
    // damping 2 * sqrt(stiffness). A stiffness of 25 gives 10, and a ratio of 0.3 then becomes 3.
    float critical = 2.0f * std::sqrt(t.suspensionStiffness);
    vt.m_suspensionCompression = t.dampingCompression * critical;
    vt.m_suspensionDamping = t.dampingRelaxation * critical;
    vt.m_maxSuspensionTravelCm = t.suspensionTravel * 100.0f;
    vt.m_frictionSlip = t.frictionSlip;
    // The limit holds per wheel. Unless the tuning sets one, each wheel may carry twice the
    // truck's weight: 19620 N for 1000 kg.
    vt.m_maxSuspensionForce =
        t.maxSuspensionForce > 0.0f ? t.maxSuspensionForce : t.mass * kGravity * 2.0f;

    raycaster_ = std::make_unique<SolidRaycaster>(m->world(), body);
    vehicle_ = std::make_unique<SubstepVehicle>(vt, body, raycaster_.get(), Time::fixedDeltaTime());
    vehicle_->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
    glm::vec3 com = rigidbody_->centerOfMass();
    for (int i = 0; i < t.WheelCount(); ++i) {
        // Bullet's body origin is the centre of mass, so the wheel points are shifted by it: a
        // point at height 0.5 with the centre at 0.8 ends up at -0.3.
        glm::vec3 cs = t.WheelConnection(i) - com;
        btWheelInfo& w = vehicle_->addWheel(bt::ToBt(cs), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            t.suspensionRestLength, t.wheelRadius, vt,
                                            t.IsFrontWheel(i));
        w.m_rollInfluence = t.RollInfluence();
        w.m_wheelsDampingCompression = vt.m_suspensionCompression;
        w.m_wheelsDampingRelaxation = vt.m_suspensionDamping;
    }
    m->world().addAction(vehicle_.get());
    vehicle_->resetSuspension();
    // Gives the wheels a valid pose before the first physics step, since the visuals may read it
    // earlier.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);
    wheelRestRotation_.clear();
}

void TruckController::RemoveVehicle() {
    // An expired token means the physics module has gone, and its world must not be touched any
    // more.
    if (vehicle_ && module_ && !moduleAlive_.expired()) module_->world().removeAction(vehicle_.get());
    // The vehicle holds a plain pointer to the raycaster, so it is freed first.
    vehicle_.reset();
    raycaster_.reset();
}

void TruckController::Park() {
    if (!vehicle_) return;
    // Each wheel gets an equal part of the impulse that slows the whole truck at brakeDeceleration
    // for one step: 6000 kg at 5 m/s² over 0.02 s is 600, or 150 for each of four wheels.
    float hold = tuning_.mass * tuning_.brakeDeceleration * Time::fixedDeltaTime() /
                 static_cast<float>(vehicle_->getNumWheels());
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        vehicle_->applyEngineForce(0.0f, i);
        vehicle_->setBrake(hold, i);
        vehicle_->setSteeringValue(0.0f, i);
    }
}

VehicleInput TruckController::DeviceInput() const {
    VehicleInput in;
    if (readKeyboard) {
        if (Input::GetKey("Up") || Input::GetKey("W")) in.throttle = 1.0f;
        if (Input::GetKey("Down") || Input::GetKey("S") || Input::GetKey("Space")) in.brake = 1.0f;
        in.steer += (Input::GetKey("Right") || Input::GetKey("D") ? 1.0f : 0.0f) -
                    (Input::GetKey("Left") || Input::GetKey("A") ? 1.0f : 0.0f);
    }
    if (readGamepad) {
        in.throttle = std::max(in.throttle, Clamp01(Input::GetAxis("righttrigger")));
        in.brake = std::max(in.brake, Clamp01(Input::GetAxis("lefttrigger")));
        float x = Input::GetAxis("leftx");
        // The stick is added to the keys, so the sum can pass 1 here; GatherInput() clamps it.
        // Beyond the dead zone the raw value is used, so 0.16 steers by 0.16.
        if (std::fabs(x) > kStickDeadZone) in.steer += x;
    }
    return in;
}

VehicleInput TruckController::GatherInput() const {
    VehicleInput in;
    if (auto* mc = mobileControls.TryGet()) in = mc->Read();
    // Kept apart from the screen controls so that the swap below touches device pedals alone;
    // on-screen pedals and codeInput keep their meaning in reverse.
    VehicleInput device = DeviceInput();
    // In reverse the key pointing backwards drives and the one pointing forwards brakes.
    if (devicePedalsFollowGear && gear_ == Gear::Reverse) std::swap(device.throttle, device.brake);
    in.throttle = std::max(in.throttle, device.throttle);
    in.brake = std::max(in.brake, device.brake);
    in.steer += device.steer;
    in.throttle = std::max(in.throttle, Clamp01(codeInput.throttle));
    in.brake = std::max(in.brake, Clamp01(codeInput.brake));
    // Pedals take the strongest source, while steering adds up and is clamped once, at the end.
    // Screen 1, stick 1 and code -1 give 1; clamping before the code's share would give 0.
    in.steer = std::clamp(in.steer + codeInput.steer, -1.0f, 1.0f);
    in.handbrake = in.handbrake || codeInput.handbrake;
    return in;
}

void TruckController::FixedUpdate() {
    if (!EnsureVehicle()) return;
    // A replacement takes the place of every source, codeInput included.
    lastInput_ = replacementInput ? *replacementInput : GatherInput();
    ApplyControls(lastInput_, Time::fixedDeltaTime());
}

void TruckController::ApplyControls(const VehicleInput& in, float dt) {
    const int n = vehicle_->getNumWheels();
    const float kmh = speedKmh();
    // The wheel's share of mass times step time: multiplied by a deceleration in m/s² it gives the
    // brake impulse for that wheel.
    const float perWheel = tuning_.mass * dt / static_cast<float>(n);

    // Steering: towards the request at the steering rate, within the speed's limit.
    float limit = SteerLimitDegrees(kmh);
    float target = std::clamp(in.steer, -1.0f, 1.0f) * limit;
    float step = tuning_.SteerRateDegrees() * dt;
    steerDegrees_ += std::clamp(target - steerDegrees_, -step, step);
    // The limit shrinks as the truck speeds up, and the steering rate alone might bring the wheels
    // inside it too slowly.
    steerDegrees_ = std::clamp(steerDegrees_, -limit, limit);

    // Braking wins over the throttle: while it is true the engine force is zero.
    bool braking = in.brake > 0.01f || in.handbrake;
    const float coastBraking = engineRunning_ && in.throttle < 0.01f ? tuning_.engineBraking : 0.0f;
    float force = braking ? 0.0f : EngineForceAt(in.throttle, kmh);
    // Only the wheels that are not front wheels drive. Dividing by their number keeps the total
    // force the same for any layout: 12000 gives 6000 each on two wheels and 3000 each on four.
    int driven = 0;
    for (int i = 0; i < n; ++i)
        if (!tuning_.IsFrontWheel(i)) ++driven;
    for (int i = 0; i < n; ++i) {
        bool front = tuning_.IsFrontWheel(i);
        vehicle_->setSteeringValue(front ? glm::radians(steerDegrees_) : 0.0f, i);
        vehicle_->applyEngineForce(front ? 0.0f : force / static_cast<float>(driven), i);
        // Bullet's brake is the most impulse a wheel may spend per step stopping its roll.
        float brake = perWheel * (tuning_.rollingResistance + coastBraking +
                                  tuning_.brakeDeceleration * Clamp01(in.brake));
        // The handbrake acts on the wheels behind the front ones. It raises the brake to at least
        // twice the full foot brake and is not added to it.
        if (in.handbrake && !front) brake = std::max(brake, perWheel * tuning_.brakeDeceleration * 2.0f);
        vehicle_->setBrake(brake, i);
    }
}

void TruckController::LateUpdate() { UpdateWheelVisuals(); }

// Wheel objects take the wheel centres, the truck's rotation, the steering angle and the spin.
void TruckController::UpdateWheelVisuals() {
    if (!vehicle_ || wheelObjects.empty()) return;
    const int n = std::min<int>(vehicle_->getNumWheels(), static_cast<int>(wheelObjects.size()));
    // Stores each wheel object's rotation relative to the truck, on the first update after a
    // rebuild or when the count changes, so models keep the orientation they were placed with.
    // Empty slots keep the identity.
    if (wheelRestRotation_.size() != static_cast<size_t>(n)) {
        wheelRestRotation_.assign(static_cast<size_t>(n), glm::quat(1, 0, 0, 0));
        glm::quat inv = glm::inverse(transform().rotation());
        for (int i = 0; i < n; ++i)
            if (auto* w = wheelObjects[static_cast<size_t>(i)].TryGet())
                wheelRestRotation_[static_cast<size_t>(i)] = inv * w->transform().rotation();
    }
    glm::quat body = transform().rotation();
    for (int i = 0; i < n; ++i) {
        GameObject* w = wheelObjects[static_cast<size_t>(i)].TryGet();
        if (!w) continue;
        vehicle_->updateWheelTransform(i, false);
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        glm::quat steer = glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0));
        glm::quat spin = glm::angleAxis(info.m_rotation, glm::vec3(1, 0, 0));
        w->transform().SetPosition(bt::ToGlm(info.m_worldTransform.getOrigin()));
        // Read from right to left: the model's own orientation, spin about the axle, steering
        // about the vertical, then the truck. With steer and spin swapped, a steered wheel would
        // wobble as it rolls.
        w->transform().SetRotation(body * steer * spin * wheelRestRotation_[static_cast<size_t>(i)]);
    }
}

}  // namespace ty
