#pragma once
// The physics world of the loaded scenes (Bullet), stepped at the engine's fixed step.
//
// One FixedStep(dt):
//   1. deferred requests   joins, leaves and rebuilds asked for since the last step (including
//                          those made inside callbacks), in request order
//   2. sync in             bodies and static colliders that game code moved follow their
//                          transforms; kinematic move targets are set
//   3. step                exactly one Bullet step of dt
//   4. sync out            transforms of moved bodies take their poses
//   5. dispatch            first the exits of pairs that ended because a collider left the
//                          world since the last step (they happened before this step); then the
//                          touching pairs compared with the last step's: every collision and
//                          trigger enter, then trigger stays, then every exit; pairs in the order
//                          they began, each pair's earlier-joined side first. Each callback goes
//                          to all components (enabled or not) of the collider's object and, if
//                          different, of its body's object, while that object is active.
// Nothing joins or leaves the world during dispatch. A pair that ends because a collider left the
// world ends with an exit to the side still present; a freed object's pairs end silently.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btPersistentManifold;
class btCollisionShape;

namespace ty {

class Collider;
class Rigidbody;

// Collision groups (a pair is tested when each side's group is in the other's mask).
namespace PhysicsGroup {
constexpr int Dynamic = 1 << 0;
constexpr int Static = 1 << 1;         // static colliders
constexpr int Kinematic = 1 << 2;
constexpr int StaticTrigger = 1 << 3;  // triggers not riding on a body
constexpr int BodyTrigger = 1 << 4;    // triggers riding on a body
constexpr int SolidQuery = 1 << 5;     // rays that skip triggers (wheels)
constexpr int AnyQuery = 1 << 6;       // rays that also hit triggers
}  // namespace PhysicsGroup

class PhysicsModule : public EngineModule {
public:
    explicit PhysicsModule(Engine& engine);
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    // The most recently created live module (components reach the world through it).
    static PhysicsModule* Current();

    const char* ModuleName() const override { return "physics"; }
    ModuleStage Stage() const override { return ModuleStage::Physics; }
    void FixedStep(float dt) override;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    // Closest hit along the ray within maxDistance (direction need not be unit). Queries the
    // world as of the last step.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, bool hitTriggers = false) const;

    // Runs fn at the start of the next step, before pending joins, unless owner is freed first
    // (for requests made where the world must not change, e.g. inside callbacks).
    void Defer(const Object& owner, std::function<void()> fn);

    // The stages of FixedStep, public for the benchmark.
    void ApplyPending();
    void SyncIn();
    // One engine step as substeps short enough that the fastest continuous body travels at
    // most kMaxTravelPerSubstep in each: a truck at speed then meets a wall within a few
    // centimetres instead of sinking a whole step's travel into it. Slow scenes take one.
    void StepWorld(float dt);
    static constexpr float kMaxTravelPerSubstep = 0.03f;
    static constexpr int kMaxSubsteps = 20;
    int SubstepsFor(float dt) const;
    void SyncOut();
    void Dispatch();

    btDiscreteDynamicsWorld& world() { return *world_; }
    Engine& engine() const { return engine_; }
    size_t touchingPairCount() const { return pairs_.size(); }
    size_t worldObjectCount() const;
    // Token that expires with the module (components check it before touching the world).
    std::weak_ptr<char> aliveToken() const { return alive_; }

    // --- called by components ---
    void Request(Collider& c);
    void Request(Rigidbody& b);
    void Forget(Collider& c);   // freed: leave now, pairs end silently
    void Forget(Rigidbody& b);

private:
    struct Bullet;
    struct Pair {
        uint64_t key;  // (lower world id << 32) | higher world id
        unsigned idA, idB;
        Collider* colA;
        Collider* colB;
        ObjectHandle lifeA, lifeB;
        bool trigger;
        bool seen;
        bool fresh;
        glm::vec3 point{0.0f}, normal{0.0f}, relVel{0.0f};  // normal from B towards A
        int contacts = 0;
    };

    void JoinCollider(Collider& c);
    void LeaveCollider(Collider& c, bool silent);
    void JoinBody(Rigidbody& b);
    void LeaveBody(Rigidbody& b, bool silent);
    void RebuildBody(Rigidbody& b, bool silent);
    void EndPairsOf(unsigned worldId, bool silent);
    Rigidbody* FindOwningBody(Collider& c) const;
    void CollectPairs();
    void Deliver(const Pair& p, int kind);
    void Register(Collider& c);
    void Register(Rigidbody& b);

    Engine& engine_;
    std::shared_ptr<char> alive_;
    std::unique_ptr<Bullet> bt_;
    btDiscreteDynamicsWorld* world_ = nullptr;
    unsigned nextWorldId_ = 0;

    std::vector<Collider*> pendingColliders_;
    std::vector<Rigidbody*> pendingBodies_;
    std::vector<Rigidbody*> rebuildBodies_;
    struct Deferred {
        ObjectHandle owner;
        std::function<void()> fn;
    };
    std::vector<Deferred> deferred_;

    // Everything currently in the world, in join order.
    std::vector<Collider*> ownObjects_;   // colliders with an object of their own
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> allColliders_;  // every registered collider (for teardown)
    std::vector<Rigidbody*> allBodies_;

    std::vector<Pair> pairs_;  // touching at the last step, in begin order
    std::unordered_map<uint64_t, size_t> pairIndex_;
    std::vector<size_t> fresh_;  // indices begun this step
    std::vector<Pair> exits_;    // ended by leaving the world, delivered at the next dispatch
    bool dispatching_ = false;
    // Shapes a compound may still point at until it is rebuilt in the same ApplyPending.
    std::vector<std::unique_ptr<btCollisionShape>> graveyard_;
};

}  // namespace ty
