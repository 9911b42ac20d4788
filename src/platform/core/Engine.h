#pragma once
// The frame loop and the registry of everything alive.
//
// One frame (Engine::Frame), in this order:
//   1. input          modules poll input; the main-thread queue is drained
//   2. start          Start for components that need it
//   3. fixed steps    due on scaled time (1/60 s, at most 10 a frame): FixedUpdate, then the
//                     modules' FixedStep (physics step, then contact and trigger callbacks)
//   4. update         Update
//   5. timers         delayed calls and routine resumptions that are due (one time-ordered queue)
//   6. tweens         modules' Animate (tweens)
//   7. late update    LateUpdate
//   8. ui             modules' UiEvents (layout, pointer events, button clicks)
//   9. scene commit   a scene load whose time has come replaces the active scene
//  10. destroy flush  objects and components whose destruction was requested are freed
//  11. draw           modules' Draw (windowed only)
// Callbacks iterate a snapshot; what is created during a pass joins the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rules.h"
#include "platform/core/Scene.h"

namespace ty {

struct EngineConfig {
    bool headless = true;
    float fixedDeltaTime = 1.0f / 60.0f;
    int maxFixedStepsPerFrame = 10;
    uint64_t seed = 1;
    // Cap of delayed calls and routine resumptions run in one frame, to catch runaway loops.
    int maxTimerCallsPerFrame = 100000;
};

// A subsystem plugged into the frame loop (physics, tweens, UI, render, audio, input).
// Modules never see game classes; they reach components through the base classes they define.
// Where a module stands in the frame. Modules run in the order they were added and some orders
// matter: the window's events come before input reads them, full-screen ads take the pointer
// before the game's UI, physics moves bodies before tweens and sound follow them, drawing is
// last. Adding a module before one of an earlier stage is a wiring fault (asserted); modules of
// no particular stage (tests' probes) go anywhere.
enum class ModuleStage { Window, Input, Overlay, Ui, Physics, Tween, Audio, Render, Any };

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual const char* ModuleName() const = 0;
    virtual ModuleStage Stage() const { return ModuleStage::Any; }
    virtual void PollInput() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Animate(float /*scaledDt*/) {}
    virtual void UiEvents() {}
    virtual void Draw() {}
    // Called just before the objects of a scene are freed (scene replaced).
    virtual void OnSceneUnloading(Scene&) {}
    // Called for every game object just before it is freed.
    virtual void OnObjectFreed(GameObject&) {}
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code's static facades (Time, SceneManager, FindObjectOfType) use.
    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& config() const { return config_; }

    // Modules run in the order they were added.
    template <class T>
    T& AddModule(std::unique_ptr<T> m) {
        T& ref = *m;
        if (m->Stage() != ModuleStage::Any) {
            TY_RULE(m->Stage() >= lastStage_, "modules are added in the order of their stages");
            lastStage_ = m->Stage();
        }
        modules_.push_back(std::move(m));
        return ref;
    }
    template <class T>
    T* GetModule() const {
        for (auto& m : modules_)
            if (auto* p = dynamic_cast<T*>(m.get())) return p;
        return nullptr;
    }

    // Runs one frame of `unscaledDt` seconds; without `draw` the draw phase is left out (a
    // replay running several frames in one shown frame).
    void Frame(float unscaledDt, bool draw = true);
    // Runs frames of `frameDt` until `seconds` of unscaled time have passed.
    void Simulate(float seconds, float frameDt = 1.0f / 60.0f);

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Every loaded scene: the persistent one first, then the active one.
    std::vector<Scene*> LoadedScenes() const;

    // Active objects of every loaded scene, in scene then creation order (components of one
    // object in their order). Served from a registry of the components of active objects, keyed
    // by dynamic type, so the cost follows what is active and what matches.
    template <class T>
    T* FindObjectOfType() const {
        std::vector<Component*> found;
        CollectActiveOfType(QuerySlot<T>(), &MatchesType<T>, true, found);
        return found.empty() ? nullptr : detail::CastKnown<T>(found.front());
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<Component*> found;
        CollectActiveOfType(QuerySlot<T>(), &MatchesType<T>, false, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(detail::CastKnown<T>(c));
        return out;
    }
    // First object with this name in the loaded scenes; active ones are preferred.
    GameObject* FindObjectByName(const std::string& name) const;

    // Calls fn for one component, catching and logging what it throws
    // ("error: <Class>.<callback>: <what>").
    void SafeCall(Component& c, const char* callback, const std::function<void()>& fn);
    // Calls fn for every live component of `go` (enabled or not), each guarded as SafeCall.
    void ForEachComponent(GameObject& go, const char* callback,
                          const std::function<void(Component&)>& fn);

    // --- internals used by GameObject, Component, Scene, Routine ---
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& go);
    void RequestDestroy(GameObject& go);
    void RequestDestroy(Component& c);
    void MarkDontDestroyOnLoad(GameObject& go);
    // Moves an object and its descendants to another scene (reparenting across scenes).
    void MoveToScene(GameObject& go, Scene& target);
    unsigned long long NextSerial() { return ++serial_; }
    struct Internals;
    Internals& internals() { return *in_; }
    // Empty when the cached activity, the per-frame lists and the find-by-type registry agree
    // with the scenes; otherwise what disagrees (checked after every frame in debug builds).
    std::string CheckConsistency() const;

private:
    // The phases of Frame, in the order listed at the top of this file.
    double AdvanceClocks(float unscaledDt);
    enum class FramePhase;
    void EnterPhase(FramePhase p);
    void InputPhase();
    void StartPhase();
    void FixedStepsPhase(double scaledDt);
    void UpdatePhase();
    void TimersPhase();
    void TweensPhase();
    void LateUpdatePhase();
    void UiPhase();
    void SceneCommitPhase();
    void DestroyFlushPhase();
    void DrawPhase();
    void RunComponents(const char* callback, int kind, void (Component::*cb)());

    // Find-by-type: each queried type gets a slot caching which dynamic types match it.
    static size_t NewQuerySlot();
    template <class T>
    static size_t QuerySlot() {
        static const size_t slot = NewQuerySlot();
        return slot;
    }
    template <class T>
    static bool MatchesType(Component* c) { return GameObject::ComponentAs<T>(*c) != nullptr; }
    void CollectActiveOfType(size_t slot, bool (*matches)(Component*), bool firstOnly,
                             std::vector<Component*>& out) const;

    EngineConfig config_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    ModuleStage lastStage_ = ModuleStage::Window;
    std::unique_ptr<Internals> in_;
    bool quitRequested_ = false;
    unsigned long long serial_ = 0;
};

template <class T>
T* FindObjectOfType() { return Engine::Current().FindObjectOfType<T>(); }
template <class T>
std::vector<T*> FindObjectsOfType() { return Engine::Current().FindObjectsOfType<T>(); }

}  // namespace ty
