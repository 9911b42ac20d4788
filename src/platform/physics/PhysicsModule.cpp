/*
 * Runs a Bullet world in fixed steps for colliders and rigid bodies. Request queues joins, leaves
 * and changes; FixedStep applies them, copies moved transforms into Bullet, simulates, copies
 * poses back and reports contacts. pairs_ carries the touching pairs from step to step under keys
 * made of world ids, and an object that leaves moves its pairs to exits_ for the next Dispatch.
 * Forget does not wait for the queue, since the component is going away. Child shapes have to
 * outlive the compound that points at them, which the graveyard and the order of rebuilding see
 * to.
 */
#include "platform/physics/PhysicsModule.h"

// Sections: world setup and teardown · requests · joining and leaving · step stages ·
// contact pairs and dispatch · queries.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ty {

namespace {

PhysicsModule* gCurrent = nullptr;

// What a Bullet object's user fields say about its owner.
enum OwnerKind { kCollider = 1, kBody = 2 };

// A manifold point closer than this counts as touching (Bullet keeps points up to its contact
// breaking threshold, 0.02, which gives begin/end a natural hysteresis).
constexpr float kTouchDistance = 0.02f;

namespace G = PhysicsGroup;
// Bullet's default filter lets two objects meet when each one's group is in the other's mask, so
// these masks must stay symmetric: adding a group to one means adding the counterpart to the
// other. Triggers list AnyQuery without SolidQuery, which is how an ordinary ray passes through
// them.
constexpr int kQueries = G::SolidQuery | G::AnyQuery;
constexpr int kDynamicMask = G::Dynamic | G::Static | G::Kinematic | G::StaticTrigger |
                             G::BodyTrigger | kQueries;
constexpr int kStaticMask = G::Dynamic | G::BodyTrigger | kQueries;
constexpr int kKinematicMask = G::Dynamic | G::StaticTrigger | G::BodyTrigger | kQueries;
constexpr int kStaticTriggerMask = G::Dynamic | G::Kinematic | G::BodyTrigger | G::AnyQuery;
constexpr int kBodyTriggerMask = G::Dynamic | G::Static | G::Kinematic | G::StaticTrigger |
                                 G::BodyTrigger | G::AnyQuery;

// The first id fills the high half, so (4, 7) and (7, 4) give different keys; callers must pass
// the smaller id first.
uint64_t PairKey(unsigned a, unsigned b) { return (uint64_t(a) << 32) | uint64_t(b); }

unsigned WorldIdOf(const btCollisionObject* o) {
    return static_cast<unsigned>(o->getUserIndex2());
}

template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The collider's own pose: its object's world pose, shifted by its scaled centre.
btTransform ColliderPose(const Collider& c) {
    // The centre is scaled before it is rotated: with centre (0, 1, 0), y scale 2 and no rotation,
    // the shape sits 2 units above the object's position.
    const Transform& t = c.transform();
    glm::quat r = t.rotation();
    glm::vec3 p = t.position() + r * (c.center() * t.lossyScale());
    return bt::Pose(p, r);
}

// Ray query that records the compound child it hit and can skip one object.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to) {}
    const btCollisionObject* skip = nullptr;
    int childIndex = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (skip && proxy->m_clientObject == skip) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; a plain convex
        // shape comes without shape info, hence -1. Bullet reports a hit when it is nearer than
        // the last one, so the index left at the end belongs to the closest hit.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

// ---------------------------------------------------------------- world setup and teardown

struct PhysicsModule::Bullet {
    // Declaration order matters: the world holds pointers to the members above it, so it has to be
    // built last and destroyed first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

PhysicsModule::PhysicsModule(Engine& engine)
    : engine_(engine), alive_(std::make_shared<char>(0)), bt_(std::make_unique<Bullet>()) {
    world_ = &bt_->world;
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static objects sleep and are re-bounded only when moved (see SyncIn).
    world_->setForceUpdateAllAabbs(false);
    gCurrent = this;
}

PhysicsModule::~PhysicsModule() {
    // A module created later has already replaced the pointer, and destroying the older one must
    // not clear it.
    if (gCurrent == this) gCurrent = nullptr;
    // Components may outlive the module, so their links to it are cut here; with module_ null,
    // their later OnDisable or destructor does not call into a dead module.
    for (Collider* c : allColliders_) {
        if (c->object_) world_->removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->inWorld_ = false;
        c->pending_ = false;
        c->body_ = nullptr;
        c->childIndex_ = -1;
        c->module_ = nullptr;
    }
    for (Rigidbody* b : allBodies_) {
        if (b->inWorld_) world_->removeRigidBody(b->body_.get());
        b->body_.reset();
        b->compound_.reset();
        b->members_.clear();
        b->inWorld_ = false;
        b->pending_ = false;
        b->module_ = nullptr;
    }
    // Child shapes go last, after the loop above has freed the compounds that point at them.
    for (Collider* c : allColliders_) c->shape_.reset();
}

PhysicsModule* PhysicsModule::Current() { return gCurrent; }

glm::vec3 PhysicsModule::gravity() const { return bt::ToGlm(world_->getGravity()); }

void PhysicsModule::SetGravity(const glm::vec3& g) {
    world_->setGravity(bt::ToBt(g));
    // Bodies that opt out of gravity, and kinematic ones, stay at zero whatever the world's value
    // is.
    for (Rigidbody* b : bodies_)
        if (!b->useGravity_ || b->isKinematic_) b->body_->setGravity(btVector3(0, 0, 0));
}

size_t PhysicsModule::worldObjectCount() const {
    return static_cast<size_t>(world_->getNumCollisionObjects());
}

// ---------------------------------------------------------------- requests

void PhysicsModule::Register(Collider& c) {
    // Registration happens once per component and lasts until Forget or the module's destructor
    // clears module_, which keeps the list free of duplicates.
    if (c.module_ == this) return;
    c.module_ = this;
    allColliders_.push_back(&c);
}

void PhysicsModule::Register(Rigidbody& b) {
    if (b.module_ == this) return;
    b.module_ = this;
    allBodies_.push_back(&b);
}

void PhysicsModule::Request(Collider& c) {
    Register(c);
    // The flag keeps the queue free of duplicates, so several setter calls between two steps cost
    // a single rejoin.
    if (c.pending_) return;
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsModule::Request(Rigidbody& b) {
    Register(b);
    if (b.pending_) return;
    b.pending_ = true;
    pendingBodies_.push_back(&b);
}

void PhysicsModule::Forget(Collider& c) {
    if (c.module_ != this) return;
    // Read before LeaveCollider, which clears both fields. A trigger riding on a body has body_
    // set but childIndex_ at -1; it is in no compound, so its body needs no rebuild.
    Rigidbody* owner = c.childIndex_ >= 0 ? c.body_ : nullptr;
    LeaveCollider(c, true);
    // The owner's compound still points at this collider's shape: rebuild it before it goes.
    if (owner && owner->module_ == this) {
        // LeaveCollider has just queued the owner for the next ApplyPending; the rebuild is done
        // right here instead, so the entry is taken back.
        EraseValue(rebuildBodies_, owner);
        RebuildBody(*owner, true);
    }
    // The departing shape was parked here by LeaveCollider and may be freed now that the owner has
    // been rebuilt without it.
    graveyard_.clear();
    c.shape_.reset();
    EraseValue(pendingColliders_, &c);
    EraseValue(allColliders_, &c);
    c.pending_ = false;
    c.module_ = nullptr;
}

void PhysicsModule::Forget(Rigidbody& b) {
    if (b.module_ != this) return;
    // This takes the body out of the world and queues its wanted members again, so the body can be
    // freed below, ahead of the compound it points at.
    LeaveBody(b, true);
    graveyard_.clear();
    b.body_.reset();
    b.compound_.reset();
    EraseValue(pendingBodies_, &b);
    EraseValue(rebuildBodies_, &b);
    EraseValue(allBodies_, &b);
    b.pending_ = false;
    b.module_ = nullptr;
}

void PhysicsModule::Defer(const Object& owner, std::function<void()> fn) {
    // The handle, not the pointer, is kept, so ApplyPending can tell that the owner has died and
    // drop the work.
    deferred_.push_back({owner.handle(), std::move(fn)});
}

// ---------------------------------------------------------------- joining and leaving

Rigidbody* PhysicsModule::FindOwningBody(Collider& c) const {
    // Walks from the collider's own object up to the root and takes the nearest body that is
    // wanted. A disabled body is passed over, so its colliders go to a body higher up or, with
    // none there, stand alone.
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (auto* b = t->gameObject().GetComponent<Rigidbody>(); b && b->wanted_) return b;
    return nullptr;
}

void PhysicsModule::ApplyPending() {
    if (!deferred_.empty()) {
        // The list is moved out first, so work deferred from inside a callback waits for the next
        // call. Running this before the queues means that requests made by the callbacks are
        // applied in this same pass.
        auto work = std::move(deferred_);
        deferred_.clear();
        for (auto& d : work)
            if (d.owner.IsAlive()) d.fn();
    }
    // Bodies first, so colliders below a joining body find it.
    while (!pendingBodies_.empty()) {
        auto bodies = std::move(pendingBodies_);
        pendingBodies_.clear();
        for (Rigidbody* b : bodies) {
            b->pending_ = false;
            // A request from a live body is a leave followed by a join. LeaveBody puts the wanted
            // members into the collider queue, which is worked off further down in this call, so
            // they are back before the rebuild.
            if (b->inWorld_ || b->body_) LeaveBody(*b, false);
            if (!b->wanted_) continue;
            // The search keeps the list unique, so a body with several joining colliders is built
            // once.
            if (std::find(rebuildBodies_.begin(), rebuildBodies_.end(), b) == rebuildBodies_.end())
                rebuildBodies_.push_back(b);
            // Takes over colliders that stand alone or belong to a body higher up although this
            // body is now their nearest: a static box becomes a compound child when its parent
            // gains a Rigidbody.
            for (Collider* c : b->gameObject().GetComponentsInChildren<Collider>())
                if (c->wanted_ && c->body_ != b && FindOwningBody(*c) == b) Request(*c);
        }
    }
    auto colliders = std::move(pendingColliders_);
    pendingColliders_.clear();
    for (Collider* c : colliders) {
        c->pending_ = false;
        // Leaving comes first even for a collider that stays wanted, because joining is what reads
        // the shape fields. For one that was not in the world this just resets the bookkeeping.
        LeaveCollider(*c, false);
        if (c->wanted_) JoinCollider(*c);
    }
    // Rebuilding comes after the collider queue, when the member lists are final. Bodies no longer
    // wanted are left out; LeaveBody has already removed them.
    auto rebuild = std::move(rebuildBodies_);
    rebuildBodies_.clear();
    for (Rigidbody* b : rebuild)
        if (b->module_ == this && b->wanted_) RebuildBody(*b, false);
    graveyard_.clear();
}

void PhysicsModule::JoinCollider(Collider& c) {
    Rigidbody* owner = FindOwningBody(c);
    if (owner && !c.isTrigger_) {
        // A solid member is merely listed here; its shape and its inWorld_ flag are set by
        // RebuildBody, which this queues.
        c.body_ = owner;
        owner->members_.push_back(&c);
        c.childIndex_ = static_cast<int>(owner->members_.size()) - 1;
        if (std::find(rebuildBodies_.begin(), rebuildBodies_.end(), owner) == rebuildBodies_.end())
            rebuildBodies_.push_back(owner);
        return;
    }
    c.body_ = owner;  // a trigger rides on its body, if any
    c.shape_ = c.CreateShape(c.transform().lossyScale());
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setWorldTransform(ColliderPose(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setFriction(c.friction_);
    o.setRestitution(c.restitution_);
    int flags = 0, group = 0, mask = 0;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // An owner at this point means a trigger, as solid members returned above. It moves with its
    // body, so it is kinematic and kept awake: Bullet skips a pair when both sides sleep, and the
    // trigger would miss a body at rest.
    if (owner) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.forceActivationState(DISABLE_DEACTIVATION);
        group = c.isTrigger_ ? G::BodyTrigger : G::Kinematic;
        mask = c.isTrigger_ ? kBodyTriggerMask : kKinematicMask;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.forceActivationState(ISLAND_SLEEPING);
        group = c.isTrigger_ ? G::StaticTrigger : G::Static;
        mask = c.isTrigger_ ? kStaticTriggerMask : kStaticMask;
    }
    o.setCollisionFlags(flags);
    // A new id at each join gives new pair keys, so a partner that still touches counts as a new
    // pair: an exit for the old one, then an enter.
    c.worldId_ = ++nextWorldId_;
    o.setUserPointer(&c);
    o.setUserIndex(kCollider);
    o.setUserIndex2(static_cast<int>(c.worldId_));
    world_->addCollisionObject(&o, group, mask);
    // Records the pose just written, so SyncIn copies it again only after the transform changes.
    c.seenVersion_ = c.transform().version();
    c.inWorld_ = true;
    ownObjects_.push_back(&c);
}

void PhysicsModule::LeaveCollider(Collider& c, bool silent) {
    if (c.object_) {
        if (c.inWorld_) {
            // The pairs are ended while worldId_ still names this stay in the world; a later join
            // overwrites it.
            EndPairsOf(c.worldId_, silent);
            world_->removeCollisionObject(c.object_.get());
        }
        // The object points at the shape, so it is freed first.
        c.object_.reset();
        c.shape_.reset();
        EraseValue(ownObjects_, &c);
    } else if (c.body_ && c.childIndex_ >= 0) {
        Rigidbody* owner = c.body_;
        EraseValue(owner->members_, &c);
        // childIndex_ must equal the position in members_, because contacts are mapped back to
        // colliders by it. When the second of three members leaves, the third goes from 2 to 1.
        for (size_t i = 0; i < owner->members_.size(); ++i)
            owner->members_[i]->childIndex_ = static_cast<int>(i);
        if (std::find(rebuildBodies_.begin(), rebuildBodies_.end(), owner) == rebuildBodies_.end())
            rebuildBodies_.push_back(owner);
        // The owner's compound points at the shape until it is rebuilt without it.
        graveyard_.push_back(std::move(c.shape_));
    }
    c.body_ = nullptr;
    c.childIndex_ = -1;
    c.inWorld_ = false;
}

void PhysicsModule::LeaveBody(Rigidbody& b, bool silent) {
    if (b.inWorld_) {
        EndPairsOf(b.worldId_, silent);
        world_->removeRigidBody(b.body_.get());
        EraseValue(bodies_, &b);
    }
    if (b.inWorld_ && b.body_) {
        // Keep the motion for a body that is only being rebuilt.
        if (!b.pendingVelocity_) b.pendingVelocity_ = bt::ToGlm(b.body_->getLinearVelocity());
        // A value already pending wins over the simulated one; RebuildBody applies it and then
        // clears it.
        if (!b.pendingAngularVelocity_)
            b.pendingAngularVelocity_ = bt::ToGlm(b.body_->getAngularVelocity());
    }
    b.inWorld_ = false;
    // The Bullet body itself lives as long as the component (the vehicle kit holds it); out of
    // the world its compound is never read, and the next rebuild replaces it.
    // Members and riding triggers find a new home at the next ApplyPending.
    for (Collider* c : b.members_) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
        c->inWorld_ = false;
        graveyard_.push_back(std::move(c->shape_));
        // The member looks for its owner afresh when the queue is applied: this body again if it
        // is still wanted, one higher up, or none.
        if (c->wanted_) Request(*c);
    }
    b.members_.clear();
    // Riding triggers keep their own object in the world until the queue is applied, but must not
    // keep a pointer to a body that may be about to die.
    for (Collider* c : ownObjects_)
        if (c->body_ == &b) {
            c->body_ = nullptr;
            if (c->wanted_) Request(*c);
        }
}

void PhysicsModule::RebuildBody(Rigidbody& b, bool silent) {
    if (b.inWorld_) {
        EndPairsOf(b.worldId_, silent);
        if (!b.pendingVelocity_) b.pendingVelocity_ = bt::ToGlm(b.body_->getLinearVelocity());
        if (!b.pendingAngularVelocity_)
            b.pendingAngularVelocity_ = bt::ToGlm(b.body_->getAngularVelocity());
        world_->removeRigidBody(b.body_.get());
        EraseValue(bodies_, &b);
        b.inWorld_ = false;
    }
    // A body without colliders stays out of the world. The pending velocities survive this return,
    // so they take effect once a collider joins.
    if (b.members_.empty() || !b.wanted_) return;
    const Transform& bt = b.transform();
    glm::vec3 bodyPos = bt.position();
    glm::quat bodyRot = bt.rotation();
    glm::quat invRot = glm::inverse(bodyRot);
    // Bullet puts a body's origin at its centre of mass, so children shift by minus this offset
    // and the body's pose by plus. With offset (0, -0.5, 0), no rotation and a collider at the
    // object's origin, the child sits at y 0.5 and the body 0.5 below the object.
    b.comInBody_ = b.centerOfMass_ * bt.lossyScale();

    auto compound = std::make_unique<btCompoundShape>(b.members_.size() > 8);
    // New shapes are collected apart from the members' shape_ fields, so the old ones stay alive
    // while the old compound is still in use.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    shapes.reserve(b.members_.size());
    for (Collider* c : b.members_) {
        const Transform& ct = c->transform();
        glm::vec3 scale = ct.lossyScale();
        shapes.push_back(c->CreateShape(scale));
        glm::quat r = ct.rotation();
        glm::vec3 p = ct.position() + r * (c->center_ * scale);
        glm::vec3 local = invRot * (p - bodyPos) - b.comInBody_;
        compound->addChildShape(bt::Pose(local, invRot * r), shapes.back().get());
    }
    float mass = b.isKinematic_ ? 0.0f : b.mass_;
    // Written as a negated test so that NaN is caught as well as zero and negative values; Bullet
    // would treat a zero mass as a static body.
    if (!b.isKinematic_ && !(mass > 0.0f)) {
        Log::Warning("Rigidbody on '" + b.name() + "' has no positive mass; using 1 kg");
        mass = 1.0f;
    }
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) compound->calculateLocalInertia(mass, inertia);
    btTransform pose = bt::Pose(bodyPos + bodyRot * b.comInBody_, bodyRot);

    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        b.body_ = std::make_unique<btRigidBody>(info);
    } else {
        b.body_->setCollisionShape(compound.get());
        b.body_->setMassProps(mass, inertia);
        b.body_->updateInertiaTensor();
    }
    b.compound_ = std::move(compound);  // frees the old compound, then the old child shapes
    // The compound's children were added in the order of members_, so the list position is also
    // the child index Bullet reports.
    for (size_t i = 0; i < b.members_.size(); ++i) {
        b.members_[i]->shape_ = std::move(shapes[i]);
        b.members_[i]->childIndex_ = static_cast<int>(i);
        b.members_[i]->inWorld_ = true;
    }

    btRigidBody& body = *b.body_;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setDamping(b.drag_, b.angularDrag_);
    // A Bullet body has one friction and one restitution, so the first member's values count for
    // the whole compound and those of the other members have no effect.
    body.setFriction(b.members_.front()->friction_);
    body.setRestitution(b.members_.front()->restitution_);
    // The body is reused between rebuilds and a zero mass marks it static, so both flags are
    // cleared before the kinematic one is set anew.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Without this flag Bullet gives a dynamic body the world's gravity when it is added.
    body.setFlags(b.useGravity_ && !b.isKinematic_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // The forced variant is needed because Bullet's plain setter refuses to leave
    // DISABLE_DEACTIVATION, which a reused body may still have.
    body.forceActivationState(b.isKinematic_ || b.neverSleep_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    if (!b.isKinematic_) {
        if (b.pendingVelocity_) body.setLinearVelocity(bt::ToBt(*b.pendingVelocity_));
        if (b.pendingAngularVelocity_) body.setAngularVelocity(bt::ToBt(*b.pendingAngularVelocity_));
    }
    b.pendingVelocity_.reset();
    b.pendingAngularVelocity_.reset();
    body.clearForces();

    // The fresh id separates the rebuilt body from the contacts ended above, so surfaces that
    // still touch it are collected as new pairs.
    b.worldId_ = ++nextWorldId_;
    body.setUserPointer(&b);
    body.setUserIndex(kBody);
    body.setUserIndex2(static_cast<int>(b.worldId_));
    if (b.isKinematic_) world_->addRigidBody(&body, G::Kinematic, kKinematicMask);
    else world_->addRigidBody(&body, G::Dynamic, kDynamicMask);
    if (!b.useGravity_ || b.isKinematic_) body.setGravity(btVector3(0, 0, 0));
    b.inWorld_ = true;
    b.seenVersion_ = bt.version();
    bodies_.push_back(&b);
}

// ---------------------------------------------------------------- step stages

void PhysicsModule::FixedStep(float dt) {
    // The negated test also refuses NaN.
    if (!(dt > 0.0f)) return;
    // The order matters: membership changes are finished before poses are copied, and callbacks
    // run last, when transforms hold the step's result. Requests made in a callback are applied at
    // the next step.
    ApplyPending();
    SyncIn();
    StepWorld(dt);
    SyncOut();
    Dispatch();
}

void PhysicsModule::SyncIn() {
    for (Rigidbody* b : bodies_) {
        Transform& t = b->transform();
        btRigidBody& body = *b->body_;
        // SyncOut records the version after its own writes, so a difference here means that
        // something else moved the object.
        bool moved = t.version() != b->seenVersion_;
        bool hasMove = b->movePosition_ || b->moveRotation_;
        if (!moved && !hasMove) continue;
        // A move target replaces its half of the pose and the transform supplies the other, so a
        // body can be given a new position and keep its rotation.
        glm::vec3 p = b->movePosition_.value_or(t.position());
        glm::quat r = b->moveRotation_.value_or(t.rotation());
        btTransform pose = bt::Pose(p + r * b->comInBody_, r);
        body.setWorldTransform(pose);
        // A kinematic move keeps the previous pose as the start of its sweep, which gives it
        // the velocity that pushes; anything else is a teleport.
        if (!(b->isKinematic_ && hasMove)) body.setInterpolationWorldTransform(pose);
        // For a dynamic body the target is used up here, and SyncOut reads the pose back from
        // Bullet. A kinematic body keeps it until SyncOut writes it to the transform.
        if (!b->isKinematic_) {
            b->movePosition_.reset();
            b->moveRotation_.reset();
        }
        // Wakes a body at rest; asleep, it would not be simulated and SyncOut would skip it.
        body.activate(true);
        b->seenVersion_ = t.version();
    }
    for (Collider* c : ownObjects_) {
        unsigned v = c->transform().version();
        if (v == c->seenVersion_) continue;
        c->seenVersion_ = v;
        btCollisionObject& o = *c->object_;
        o.setWorldTransform(ColliderPose(*c));
        // With the forced update of bounds turned off, Bullet passes over sleeping objects, so a
        // moved static one needs its box refreshed by hand. Triggers on a body are awake and get
        // theirs in the step.
        if (o.isStaticObject()) world_->updateSingleAabb(&o);
    }
}

int PhysicsModule::SubstepsFor(float dt) const {
    float fastest = 0.0f;
    for (const Rigidbody* b : bodies_) {
        const btRigidBody& body = *b->body_;
        if (!b->continuous_ || b->isKinematic_ || !body.isActive()) continue;
        fastest = std::max(fastest, static_cast<float>(body.getLinearVelocity().length()));
    }
    // Counts how many travel limits the fastest continuous body covers in dt: 2.5 limits give 3
    // substeps. With no such body the result is 0, raised to 1 below. Beyond kMaxSubsteps a
    // substep may exceed the limit.
    const float n = std::ceil(fastest * dt / kMaxTravelPerSubstep);
    return std::clamp(static_cast<int>(n), 1, kMaxSubsteps);
}

void PhysicsModule::StepWorld(float dt) {
    const int n = SubstepsFor(dt);
    if (n == 1) {
        // Zero as the substep maximum makes Bullet advance by exactly dt, with no remainder
        // carried over.
        world_->stepSimulation(dt, 0);
        return;
    }
    // A hair under dt / n, so rounding never drops the last substep into the next step; Bullet
    // keeps kinematic velocities over the whole step (its own substepping).
    const btScalar sub = static_cast<btScalar>(dt) / static_cast<btScalar>(n) * btScalar(0.999999);
    // With dt 0.02 and n 4, a substep is just under 0.005, so four whole ones fit into dt.
    world_->stepSimulation(dt, n, sub);
}

void PhysicsModule::SyncOut() {
    for (Rigidbody* b : bodies_) {
        btRigidBody& body = *b->body_;
        Transform& t = b->transform();
        if (b->isKinematic_) {
            // The target reaches the transform after the simulation; with no target the transform
            // already holds the pose and is left alone.
            if (!b->movePosition_ && !b->moveRotation_) continue;
            if (b->movePosition_) t.SetPosition(*b->movePosition_);
            if (b->moveRotation_) t.SetRotation(*b->moveRotation_);
            b->movePosition_.reset();
            b->moveRotation_.reset();
        } else {
            // A sleeping body has not moved, and writing its pose again would needlessly touch the
            // transform.
            if (!body.isActive()) continue;
            const btTransform& w = body.getWorldTransform();
            glm::quat r = glm::normalize(bt::ToGlm(w.getRotation()));
            // Undoes the centre of mass shift: with the body's origin at y 0.5, offset (0, -0.5,
            // 0) and no rotation, the object is at y 1.
            t.SetPosition(bt::ToGlm(w.getOrigin()) - r * b->comInBody_);
            t.SetRotation(r);
        }
        // Marks the version as known, so the next SyncIn does not take this write for a teleport.
        b->seenVersion_ = t.version();
    }
}

// ---------------------------------------------------------------- contact pairs and dispatch

void PhysicsModule::EndPairsOf(unsigned worldId, bool silent) {
    bool removed = false;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->idA == worldId || it->idB == worldId) {
            if (!silent) exits_.push_back(*it);
            it = pairs_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (silent) {
        // A silent end also withdraws exits queued earlier under this id, so nothing more is
        // reported for it.
        exits_.erase(std::remove_if(exits_.begin(), exits_.end(),
                                    [&](const Pair& p) {
                                        return p.idA == worldId || p.idB == worldId;
                                    }),
                     exits_.end());
    }
    if (removed) {
        // Erasing shifted the later pairs, so the stored positions are computed again.
        pairIndex_.clear();
        for (size_t i = 0; i < pairs_.size(); ++i) pairIndex_[pairs_[i].key] = i;
    }
}

namespace {
// The collider on one side of a manifold: the object's own, or the compound child touched.
Collider* SideCollider(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kCollider) return static_cast<Collider*>(o->getUserPointer());
    auto* b = static_cast<Rigidbody*>(o->getUserPointer());
    const auto& m = b->colliders();
    if (m.empty()) return nullptr;
    // An index outside the member list, such as -1 for no child, falls back to the first member.
    if (childIndex >= 0 && childIndex < static_cast<int>(m.size()))
        return m[static_cast<size_t>(childIndex)];
    return m.front();
}

btVector3 PointVelocity(const btCollisionObject* o, const btVector3& p) {
    // Bullet expects the offset from the centre of mass and adds the spin at that point. Plain
    // collision objects, which here are static colliders and triggers, count as still.
    if (const btRigidBody* rb = btRigidBody::upcast(o))
        return rb->getVelocityInLocalPoint(p - rb->getCenterOfMassPosition());
    return btVector3(0, 0, 0);
}
}  // namespace

void PhysicsModule::CollectPairs() {
    // Marks are cleared and then set for pairs found again; those still unmarked afterwards have
    // stopped touching, which Dispatch turns into exits.
    for (Pair& p : pairs_) p.seen = false;
    fresh_.clear();
    btDispatcher& d = bt_->dispatcher;
    int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        // Bullet can keep a manifold for objects whose bounds overlap without a contact point.
        if (count == 0) continue;
        int deepest = -1;
        float best = kTouchDistance;
        for (int k = 0; k < count; ++k) {
            float dist = m->getContactPoint(k).getDistance();
            // Distance is negative for overlap, so the smallest is the deepest: of 0.01 and -0.03
            // the second wins. Points at kTouchDistance or beyond leave deepest at -1, and the
            // manifold is ignored.
            if (dist < best) {
                best = dist;
                deepest = k;
            }
        }
        if (deepest < 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        unsigned id0 = WorldIdOf(o0), id1 = WorldIdOf(o1);
        if (id0 == 0 || id1 == 0 || id0 == id1) continue;
        // Bullet may list the two bodies in either order; putting the smaller id first gives one
        // key for both. For ids 7 and 4 swap is true, idA is 4 and idB is 7, and side A is o1 from
        // here on.
        bool swap = id1 < id0;
        unsigned idA = swap ? id1 : id0, idB = swap ? id0 : id1;
        uint64_t key = PairKey(idA, idB);
        // A known pair is just marked, and keeps the colliders and contact data of its first
        // touch. Ids belong to whole bodies, so contact passing from one compound child to another
        // is no new enter.
        if (auto it = pairIndex_.find(key); it != pairIndex_.end()) {
            pairs_[it->second].seen = true;
            continue;
        }
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        Collider* c0 = SideCollider(o0, pt.m_index0);
        Collider* c1 = SideCollider(o1, pt.m_index1);
        if (!c0 || !c1) continue;
        Pair p;
        p.key = key;
        p.idA = idA;
        p.idB = idB;
        p.colA = swap ? c1 : c0;
        p.colB = swap ? c0 : c1;
        // Handles are stored beside the pointers because a collider can die before the pair is
        // delivered.
        p.lifeA = p.colA->handle();
        p.lifeB = p.colB->handle();
        p.trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        p.seen = true;
        p.fresh = true;
        btVector3 pa = pt.getPositionWorldOnA(), pb = pt.getPositionWorldOnB();
        btVector3 mid = (pa + pb) * 0.5f;
        // Bullet's normal points from body1 towards body0.
        btVector3 nrm = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
        // Velocity of side A minus that of side B at the contact point, following the same swap as
        // the ids; Deliver negates it for side B.
        btVector3 rel = PointVelocity(swap ? o1 : o0, mid) - PointVelocity(swap ? o0 : o1, mid);
        p.point = bt::ToGlm(mid);
        p.normal = bt::ToGlm(nrm);
        p.relVel = bt::ToGlm(rel);
        p.contacts = count;
        // The size before push_back is the position the new pair is about to take.
        pairIndex_[key] = pairs_.size();
        fresh_.push_back(pairs_.size());
        pairs_.push_back(std::move(p));
    }
}

namespace {
enum DeliveryKind { kEnter, kStay, kExit };

// The objects that hear about a collider: its own and, if different, its body's.
int Recipients(Collider& c, GameObject* out[2]) {
    // At most two objects are entered, which is what the callers' arrays hold. When the body sits
    // on the collider's own object, that object hears once.
    int n = 0;
    GameObject& own = c.gameObject();
    if (own.activeInHierarchy()) out[n++] = &own;
    if (Rigidbody* b = c.attachedRigidbody(); b && &b->gameObject() != &own &&
                                              b->gameObject().activeInHierarchy())
        out[n++] = &b->gameObject();
    return n;
}
}  // namespace

void PhysicsModule::Deliver(const Pair& p, int kind) {
    // An earlier callback may have destroyed one side; the event is then dropped for both, before
    // either pointer is used.
    if (!p.lifeA.IsAlive() || !p.lifeB.IsAlive()) return;
    Collider& a = *p.colA;
    Collider& b = *p.colB;
    GameObject* ra[2];
    GameObject* rb[2];
    int na = Recipients(a, ra), nb = Recipients(b, rb);
    if (p.trigger) {
        const char* name = kind == kEnter ? "OnTriggerEnter"
                           : kind == kStay ? "OnTriggerStay"
                                           : "OnTriggerExit";
        auto call = [&](GameObject* const* rs, int n, Collider& other) {
            for (int i = 0; i < n; ++i)
                engine_.ForEachComponent(*rs[i], name, [&](Component& comp) {
                    if (kind == kEnter) comp.OnTriggerEnter(other);
                    else if (kind == kStay) comp.OnTriggerStay(other);
                    else comp.OnTriggerExit(other);
                });
        };
        call(ra, na, b);
        call(rb, nb, a);
        return;
    }
    if (kind == kStay) return;
    bool exit = kind == kExit;
    const char* name = exit ? "OnCollisionExit" : "OnCollisionEnter";
    // Each side is told about the other, so forA carries b's object, collider and body.
    Collision forA{b.gameObject(), b, b.attachedRigidbody()};
    Collision forB{a.gameObject(), a, a.attachedRigidbody()};
    if (!exit) {
        forA.point = forB.point = p.point;
        forA.normal = p.normal;
        forB.normal = -p.normal;
        forA.relativeVelocity = p.relVel;
        forB.relativeVelocity = -p.relVel;
        forA.contactCount = forB.contactCount = p.contacts;
    }
    auto call = [&](GameObject* const* rs, int n, const Collision& col) {
        for (int i = 0; i < n; ++i)
            engine_.ForEachComponent(*rs[i], name, [&](Component& comp) {
                if (exit) comp.OnCollisionExit(col);
                else comp.OnCollisionEnter(col);
            });
    };
    call(ra, na, forA);
    call(rb, nb, forB);
}

void PhysicsModule::Dispatch() {
    CollectPairs();
    dispatching_ = true;
    // Moved out first, so exits queued by the callbacks below wait for the next Dispatch.
    auto leftExits = std::move(exits_);
    exits_.clear();
    // Exits of departed objects go first, so a collider that rejoined while touching reports its
    // exit before its new enter.
    for (const Pair& p : leftExits) Deliver(p, kExit);
    for (size_t i : fresh_) Deliver(pairs_[i], kEnter);
    // The fresh test keeps a pair from getting an enter and a stay in the same step.
    for (const Pair& p : pairs_)
        if (p.trigger && p.seen && !p.fresh) Deliver(p, kStay);
    bool ended = false;
    for (const Pair& p : pairs_)
        if (!p.seen) {
            Deliver(p, kExit);
            ended = true;
        }
    dispatching_ = false;
    for (Pair& p : pairs_) p.fresh = false;
    if (ended) {
        // Ended pairs are removed after the deliveries, since fresh_ refers to pairs by position.
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                    [](const Pair& p) { return !p.seen; }),
                     pairs_.end());
        pairIndex_.clear();
        for (size_t i = 0; i < pairs_.size(); ++i) pairIndex_[pairs_[i].key] = i;
    }
    fresh_.clear();
}

// ---------------------------------------------------------------- queries

bool PhysicsModule::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            RaycastHit& hit, bool hitTriggers) const {
    float len = glm::length(direction);
    // Refuses a zero direction or distance, and NaN too, before the division.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    // Normalising makes maxDistance a length in world units whatever the direction's size: (0, 0,
    // 2) with 10 ends 10 units away.
    glm::vec3 dir = direction / len;
    btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * maxDistance);
    RayCallback cb(from, to);
    // The group names the kind of query, which objects check against their own masks; the mask
    // below lists what the ray may hit. Both must agree for a trigger to be found.
    cb.m_collisionFilterGroup = hitTriggers ? G::AnyQuery : G::SolidQuery;
    cb.m_collisionFilterMask = G::Dynamic | G::Static | G::Kinematic |
                               (hitTriggers ? (G::StaticTrigger | G::BodyTrigger) : 0);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const btCollisionObject* o = cb.m_collisionObject;
    if (WorldIdOf(o) == 0) return false;
    hit.collider = SideCollider(o, cb.childIndex);
    // Set for a hit on a compound body; a collider with its own object, including a trigger riding
    // on a body, leaves it null.
    hit.rigidbody = o->getUserIndex() == kBody ? static_cast<Rigidbody*>(o->getUserPointer())
                                               : nullptr;
    hit.point = bt::ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(bt::ToGlm(cb.m_hitNormalWorld));
    // The fraction runs from 0 at the origin to 1 at the far end, so 0.25 of 10 is 2.5.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    // A body without members yields no collider and counts as a miss, although hit has been
    // written by then; callers should read it only after true.
    return hit.collider != nullptr;
}

}  // namespace ty
