// The frame loop.
//
// Sections: [guards] exception barriers around callbacks; [lifecycle] awake/enable/disable and
// attachment; [frame] Engine::Frame and its phases; [destroy] the deferred-destruction flush;
// [scenes] loading, committing, kept objects; [lookup] finding objects.
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/Application.h"
#include "platform/core/EngineInternals.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"

namespace ty {

namespace detail {
bool FindBuildScene(int buildIndex, std::string& name, SceneBuilder& builder);
}

namespace {
Engine* g_current = nullptr;

// --- [guards] ---

void LogFailure(const std::string& who, const char* what) { Log::Error(who + ": " + what); }

template <class F>
inline void Guarded(Component& c, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogFailure(c.ClassName() + "." + callback, e.what());
    } catch (...) {
        LogFailure(c.ClassName() + "." + callback, "unknown exception");
    }
}

template <class F>
inline void GuardedModule(EngineModule& m, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogFailure(std::string(m.ModuleName()) + "." + hook, e.what());
    } catch (...) {
        LogFailure(std::string(m.ModuleName()) + "." + hook, "unknown exception");
    }
}

// The object and its descendants, parents before children.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform().children()) CollectSubtree(c->gameObject(), out);
}

const float kLoadProgress[] = {0.3f, 0.6f, 0.9f};
}  // namespace

Engine::Engine(EngineConfig config) : config_(config), in_(std::make_unique<Internals>(*this)) {
    if (!(config_.fixedDeltaTime > 0.0f)) config_.fixedDeltaTime = 1.0f / 60.0f;
    config_.maxFixedStepsPerFrame = std::max(1, config_.maxFixedStepsPerFrame);
    config_.maxTimerCallsPerFrame = std::max(1, config_.maxTimerCallsPerFrame);
    in_->persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, *this);
    in_->persistent->SetLoaded(true);
    // Until the first load commits, objects go into an unnamed scene (tests build there).
    in_->active = std::make_unique<Scene>("", -1, *this);
    in_->active->SetLoaded(true);
    Random::Seed(config_.seed);
    Application::SetHeadless(config_.headless);
    g_current = this;
}

Engine::~Engine() {
    Engine* previous = g_current;
    g_current = this;  // teardown callbacks still reach this engine through the facades
    in_->FreeEverything();
    modules_.clear();
    in_.reset();
    g_current = previous == this ? nullptr : previous;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::SafeCall(Component& c, const char* callback, const std::function<void()>& fn) {
    Guarded(c, callback, fn);
}

void Engine::ForEachComponent(GameObject& go, const char* callback, const std::function<void(Component&)>& fn) {
    std::vector<Component*> comps;
    for (auto& c : go.components()) comps.push_back(c.get());
    for (Component* c : comps)
        if (!c->IsDestroyRequested()) Guarded(*c, callback, [&] { fn(*c); });
}

// --- [lifecycle] ---

void Engine::Internals::Awaken(Component& c) {
    if (c.destroyRequested_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    if (c.enabled_ && !c.enabledNotified_ && !c.destroyRequested_ && c.owner_->activeInHierarchy()) {
        c.enabledNotified_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void Engine::Internals::Disable(Component& c) {
    if (!c.enabledNotified_) return;
    c.enabledNotified_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::Internals::AwakenObjects(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        if (go->IsDestroyRequested() || !go->activeInHierarchy()) continue;
        std::vector<Component*> comps;
        for (auto& c : go->components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!go->activeInHierarchy()) break;
            Awaken(*c);
        }
    }
}

void Engine::Internals::MergeAdded() {
    if (added.empty()) return;
    auto before = [](const Component* a, const Component* b) {
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        return oa != ob ? oa < ob : a->creationSerial() < b->creationSerial();
    };
    std::sort(added.begin(), added.end(), before);
    size_t mid = components.size();
    components.insert(components.end(), added.begin(), added.end());
    added.clear();
    std::inplace_merge(components.begin(), components.begin() + static_cast<long>(mid), components.end(), before);
}

void Engine::OnComponentAttached(Component& c) {
    c.serial_ = NextSerial();
    in_->added.push_back(&c);
    GameObject& go = c.gameObject();
    if (go.IsDestroyRequested()) {
        c.destroyRequested_ = true;  // freed with its object
        return;
    }
    // Objects of a scene still being built are not active in the hierarchy: they wait.
    if (go.activeInHierarchy()) in_->Awaken(c);
}

void Engine::OnActiveChanged(GameObject& go) { go.PropagateActive(go.activeInHierarchy()); }

// --- [frame] ---

void Engine::Frame(float unscaledDt) {
    Internals& in = *in_;
    if (in.inFrame) {
        Log::Error("Engine.Frame: called from inside a frame; ignored");
        return;
    }
    g_current = this;
    in.inFrame = true;
    if (!(unscaledDt >= 0.0f)) unscaledDt = 0.0f;

    const double scaledDt = static_cast<double>(unscaledDt) * static_cast<double>(in.timeScale);
    ++in.frameCount;
    in.unscaledDeltaTime = unscaledDt;
    in.unscaledTime += unscaledDt;
    in.deltaTime = static_cast<float>(scaledDt);
    in.time += scaledDt;
    // Exponential smoothing: spikes of one frame barely move it.
    in.smoothDeltaTime = in.frameCount == 1 ? in.deltaTime : in.smoothDeltaTime + 0.2f * (in.deltaTime - in.smoothDeltaTime);

    auto perFrame = [&](const char* name, void (Component::*cb)()) {
        in.MergeAdded();
        // Components attached during the pass land in `added`: this vector does not change.
        const size_t n = in.components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = in.components[i];
            if (!c->started_ || c->destroyRequested_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
            Guarded(*c, name, [&] { (c->*cb)(); });
        }
    };

    // 1. input
    for (auto& m : modules_) GuardedModule(*m, "PollInput", [&] { m->PollInput(); });
    MainThreadQueue::Drain();

    // 2. start
    in.MergeAdded();
    for (size_t i = 0, n = in.components.size(); i < n; ++i) {
        Component* c = in.components[i];
        if (c->started_ || !c->awoken_ || c->destroyRequested_ || !c->enabled_ || !c->owner_->activeInHierarchy())
            continue;
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }

    // 3. fixed steps
    const double fdt = config_.fixedDeltaTime;
    in.accumulator += scaledDt;
    for (int steps = 0; in.accumulator + fdt * 1e-6 >= fdt; ++steps) {
        if (steps == config_.maxFixedStepsPerFrame) {
            // Drop the backlog instead of spiralling after a long stall.
            in.accumulator = std::fmod(in.accumulator, fdt);
            break;
        }
        in.accumulator -= fdt;
        in.fixedTime += fdt;
        in.inFixedStep = true;
        perFrame("FixedUpdate", &Component::FixedUpdate);
        for (auto& m : modules_) GuardedModule(*m, "FixedStep", [&] { m->FixedStep(static_cast<float>(fdt)); });
        in.inFixedStep = false;
    }

    // 4. update
    perFrame("Update", &Component::Update);

    // 5. timers
    in.scheduler.Flush(in.time, in.unscaledTime, in.frameCount, config_.maxTimerCallsPerFrame);

    // 6. tweens
    for (auto& m : modules_) GuardedModule(*m, "Animate", [&] { m->Animate(in.deltaTime); });

    // 7. late update
    perFrame("LateUpdate", &Component::LateUpdate);

    // 8. ui
    for (auto& m : modules_) GuardedModule(*m, "UiEvents", [&] { m->UiEvents(); });

    // 9. scene commit
    in.ProgressLoads();

    // 10. destroy flush
    in.FlushDestroyed();

    // 11. draw
    if (!config_.headless)
        for (auto& m : modules_) GuardedModule(*m, "Draw", [&] { m->Draw(); });

    in.inFrame = false;
}

void Engine::Simulate(float seconds, float frameDt) {
    if (!(frameDt > 0.0f)) return;
    long long frames = static_cast<long long>(std::ceil(static_cast<double>(seconds) / frameDt - 1e-6));
    for (long long i = 0; i < frames; ++i) Frame(frameDt);
}

// --- [destroy] ---

void Engine::RequestDestroy(GameObject& go) {
    if (go.destroyRequested_) return;
    std::vector<GameObject*> sub;
    CollectSubtree(go, sub);
    for (GameObject* g : sub) {
        g->destroyRequested_ = true;
        for (auto& c : g->components_) {
            c->destroyRequested_ = true;
            in_->scheduler.StopOwnedBy(c.get());
        }
    }
    in_->destroyObjects.push_back(&go);
}

void Engine::RequestDestroy(Component& c) {
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    in_->scheduler.StopOwnedBy(&c);
    in_->destroyComponents.push_back(&c);
}

// Destruction callbacks run in rounds (OnDestroy may destroy more); then everything marked is
// freed at once, so no callback ever sees a freed object.
void Engine::Internals::FlushDestroyed() {
    if (destroyObjects.empty() && destroyComponents.empty()) return;
    std::vector<GameObject*> trimmed;  // surviving objects that lost components
    bool objectsFreed = false;
    std::unordered_set<GameObject*> announced;  // modules hear of each object once
    auto notify = [&](Component& c) {
        Disable(c);
        if (c.awoken_ && !c.destroyNotified_) {
            c.destroyNotified_ = true;
            Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    };
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        std::vector<GameObject*> objs;
        std::vector<Component*> comps;
        objs.swap(destroyObjects);
        comps.swap(destroyComponents);
        for (Component* c : comps) {
            if (c->owner_->IsDestroyRequested()) continue;  // handled with its object
            notify(*c);
            trimmed.push_back(c->owner_);
        }
        for (GameObject* go : objs) {
            Transform* p = go->transform().parent();
            if (p && p->gameObject().IsDestroyRequested() &&
                std::find(objs.begin(), objs.end(), &p->gameObject()) != objs.end())
                continue;  // the ancestor's pass covers it
            objectsFreed = true;
            std::vector<GameObject*> sub;
            CollectSubtree(*go, sub);
            for (GameObject* g : sub) {
                std::vector<Component*> gc;
                for (auto& c : g->components()) gc.push_back(c.get());
                for (Component* c : gc) notify(*c);
            }
            for (GameObject* g : sub)
                if (announced.insert(g).second)
                    for (auto& m : engine.modules_) GuardedModule(*m, "OnObjectFreed", [&] { m->OnObjectFreed(*g); });
        }
    }

    scheduler.PurgeDestroyed();
    auto dead = [](Component* c) { return c->IsDestroyRequested(); };
    std::erase_if(components, dead);
    std::erase_if(added, dead);
    std::erase_if(keepOnCommit, [](GameObject* g) { return g->IsDestroyRequested(); });
    for (GameObject* g : trimmed)
        if (!g->IsDestroyRequested()) g->RemoveDestroyedComponents();
    if (objectsFreed) {
        persistent->RemoveDestroyed();
        active->RemoveDestroyed();
        for (auto& l : loads)
            if (l.staged) l.staged->RemoveDestroyed();
    }
}

void Engine::Internals::FreeEverything() {
    scheduler.StopAll();
    std::vector<Scene*> scenes{active.get(), persistent.get()};
    for (auto& l : loads)
        if (l.staged) scenes.push_back(l.staged.get());
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        for (Scene* s : scenes)
            for (GameObject* r : s->GetRootGameObjects()) {
                engine.RequestDestroy(*r);
                any = true;
            }
        if (!any) break;
        FlushDestroyed();
    }
    scheduler.StopAll();
    components.clear();
    added.clear();
}

// --- [scenes] ---

void Engine::Internals::ProgressLoads() {
    if (loads.empty()) return;
    PendingLoad& load = loads.front();
    if (!load.staged) {
        std::string name;
        SceneBuilder builder;
        if (!detail::FindBuildScene(load.buildIndex, name, builder)) {
            Log::Error("SceneManager: scene " + std::to_string(load.buildIndex) + " left the build list; load dropped");
            loads.pop_front();
            return;
        }
        load.staged = std::make_unique<Scene>(name, load.buildIndex, engine);
        try {
            builder(*load.staged);
        } catch (const std::exception& e) {
            // A broken scene is not committed: the current one stays and the operation never
            // completes; the objects built so far are freed.
            Log::Error("SceneManager.LoadScene(" + name + "): " + e.what());
            for (GameObject* r : load.staged->GetRootGameObjects()) engine.RequestDestroy(*r);
            FlushDestroyed();
            loads.pop_front();
            return;
        }
        load.steps = 1;
        if (!load.sync) {
            load.op->SetProgress(kLoadProgress[0]);
            return;
        }
    }
    if (!load.sync) {
        if (load.steps < 3) {
            load.op->SetProgress(kLoadProgress[load.steps++]);
            return;
        }
        if (!load.op->allowSceneActivation) return;
    }
    Commit(load);
    loads.pop_front();
}

void Engine::Internals::Commit(PendingLoad& load) {
    Scene& staged = *load.staged;
    std::vector<GameObject*> newcomers;
    for (auto& go : staged.objects()) newcomers.push_back(go.get());

    for (auto& m : engine.modules_) GuardedModule(*m, "OnSceneUnloading", [&] { m->OnSceneUnloading(*active); });

    // Objects built to be kept move to the persistent scene before the swap.
    std::vector<GameObject*> keep;
    for (GameObject* g : keepOnCommit)
        if (&g->scene() == &staged) keep.push_back(g);
    std::erase_if(keepOnCommit, [&](GameObject* g) { return &g->scene() == &staged; });
    for (GameObject* g : keep) engine.MoveToScene(*g, *persistent);

    // Free the old scene; OnDestroy may create objects there, so repeat a few times.
    for (int round = 0; round < 4 && !active->objects().empty(); ++round) {
        for (GameObject* r : active->GetRootGameObjects()) engine.RequestDestroy(*r);
        FlushDestroyed();
    }
    if (!active->objects().empty()) {
        Log::Error("SceneManager: objects kept being created while '" + active->name() + "' was unloading");
        for (auto& go : active->objects()) {
            go->destroyRequested_ = true;
            for (auto& c : go->components_) {
                c->destroyRequested_ = true;
                scheduler.StopOwnedBy(c.get());
            }
        }
        destroyObjects.clear();
        std::erase_if(components, [](Component* c) { return c->IsDestroyRequested(); });
        std::erase_if(added, [](Component* c) { return c->IsDestroyRequested(); });
        scheduler.PurgeDestroyed();
    }
    active->SetLoaded(false);
    active = std::move(load.staged);
    active->SetLoaded(true);
    AwakenObjects(newcomers);
    load.op->SetDone();
}

void Engine::MarkDontDestroyOnLoad(GameObject& go) {
    // The whole hierarchy is kept: a child cannot outlive the scene its parent leaves.
    GameObject& root = go.transform().root()->gameObject();
    Scene& s = root.scene();
    if (&s == in_->persistent.get() || root.IsDestroyRequested()) return;
    if (!s.isLoaded()) {
        if (std::find(in_->keepOnCommit.begin(), in_->keepOnCommit.end(), &root) == in_->keepOnCommit.end())
            in_->keepOnCommit.push_back(&root);
        return;
    }
    MoveToScene(root, *in_->persistent);
}

void Engine::MoveToScene(GameObject& go, Scene& target) {
    Scene& source = go.scene();
    if (&source == &target) return;
    std::vector<GameObject*> sub;
    CollectSubtree(go, sub);
    std::unordered_set<GameObject*> set(sub.begin(), sub.end());
    std::vector<GameObject*> order;  // creation order within the source scene
    for (auto& o : source.objects())
        if (set.count(o.get())) order.push_back(o.get());
    for (GameObject* o : order)
        if (auto owned = source.Extract(*o)) target.Adopt(std::move(owned));
}

std::vector<Scene*> Engine::LoadedScenes() const { return {in_->persistent.get(), in_->active.get()}; }

// --- [lookup] ---

GameObject* Engine::FindObjectByName(const std::string& name) const {
    GameObject* inactive = nullptr;
    for (Scene* s : LoadedScenes())
        for (auto& go : s->objects()) {
            if (go->name() != name || go->IsDestroyRequested()) continue;
            if (go->activeInHierarchy()) return go.get();
            if (!inactive) inactive = go.get();
        }
    return inactive;
}

}  // namespace ty
