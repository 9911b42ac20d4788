#pragma once
// The engine's private state: clocks, scenes, the component registry, pending destruction and
// scene loads, the timer queue. Shared by the core's .cpp files only.
#include <deque>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"

namespace ty {

struct Engine::Internals {
    explicit Internals(Engine& e) : engine(e) {}
    Engine& engine;

    // Clocks (double internally so long runs do not drift).
    double time = 0.0;          // scaled, frame clock
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;   // scaled time not yet consumed by fixed steps
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float timeScale = 1.0f;
    bool inFixedStep = false;
    bool inFrame = false;
    // The frame's phase reached so far (debug and sanitizer builds check they come in order).
    int phase = 0;
    long long frameCount = 0;

    // Scenes.
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    struct PendingLoad {
        std::shared_ptr<AsyncOperation> op;
        int buildIndex = 0;
        bool sync = false;
        std::unique_ptr<Scene> staged;
        int steps = 0;
    };
    std::deque<PendingLoad> loads;
    // Objects of a scene still being built that asked to be kept across loads.
    std::vector<GameObject*> keepOnCommit;

    // Components whose OnEnable was delivered (plus ones disabled since, until compacted),
    // sorted by (execution order, creation serial): the per-frame passes walk only these, so
    // inactive parts of a scene cost nothing. Additions outside a pass, and components created
    // during one, wait in `livePending` for the next pass; an existing component enabled during
    // a pass is inserted in place, so the pass still reaches it when it comes later in order.
    std::vector<Component*> live;
    std::vector<Component*> livePending;
    size_t liveStale = 0;             // disabled entries still listed
    bool inPass = false;
    size_t passCursor = 0;            // index of the component whose callback is running
    unsigned long long passSerial = 0;  // components created after this joined mid-pass
    bool startPending = false;        // some listed component may still need Start

    // Find-by-type registry: per dynamic type, the components of active objects, sorted by
    // FindBefore. Queries for a type T merge the buckets of the dynamic types that match T.
    struct TypeBucket {
        std::vector<Component*> active;
    };
    std::vector<TypeBucket> buckets;  // by Component::typeSlot()
    struct QueryCache {
        std::vector<int> matching;   // dynamic types known to match
        std::vector<int> undecided;  // dynamic types not tested yet (no instance seen)
        size_t seen = 0;             // buckets considered so far
    };
    std::vector<QueryCache> queries;

    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;

    Scheduler scheduler;

    // Lifecycle steps shared by activation, attachment and scene commit.
    void Awaken(Component& c);   // Awake once, then OnEnable when enabled
    void Disable(Component& c);  // OnDisable when OnEnable was delivered
    void BeginPass();
    void EndPass() { inPass = false; }
    void ListLive(Component& c);  // after OnEnable was delivered
    void CompactLive();
    void Register(Component& c);    // its object became active, or it was attached to one
    void Unregister(Component& c);  // its object stopped being active
    void PurgeDeadFromRegistry();
    // Scene order: persistent scene first, then by position in the scene, then component order.
    bool FindBefore(const Component* a, const Component* b) const;
    static bool LiveBefore(const Component* a, const Component* b);
    void FlushDestroyed();
    void AwakenObjects(const std::vector<GameObject*>& objects);
    void ProgressLoads();
    void Commit(PendingLoad& load);
    void FreeEverything();
};

}  // namespace ty
