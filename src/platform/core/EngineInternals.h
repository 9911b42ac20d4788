#pragma once
// The engine's private state: clocks, scenes, the component registry, pending destruction and
// scene loads, the timer queue. Shared by the core's .cpp files only.
#include <deque>
#include <memory>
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

    // Every component of every object, sorted by (execution order, creation serial); `added`
    // holds the ones attached since the last sort.
    std::vector<Component*> components;
    std::vector<Component*> added;

    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;

    Scheduler scheduler;

    // Lifecycle steps shared by activation, attachment and scene commit.
    void Awaken(Component& c);   // Awake once, then OnEnable when enabled
    void Disable(Component& c);  // OnDisable when OnEnable was delivered
    void MergeAdded();
    void FlushDestroyed();
    void AwakenObjects(const std::vector<GameObject*>& objects);
    void ProgressLoads();
    void Commit(PendingLoad& load);
    void FreeEverything();
};

}  // namespace ty
