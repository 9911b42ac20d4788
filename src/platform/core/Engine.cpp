// The frame loop.
//
// Sections: [guards] exception barriers around callbacks; [lifecycle] awake/enable/disable and
// attachment; [frame] Engine::Frame and its phases; [destroy] the deferred-destruction flush;
// [scenes] loading, committing, kept objects; [lookup] finding objects.
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Application.h"
#include "platform/core/EngineInternals.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"

namespace ty {

namespace detail {
// Looks a build index up and fills in the scene's name and builder. ProgressLoads drops the load
// when this returns false.
bool FindBuildScene(int buildIndex, std::string& name, SceneBuilder& builder);
}

namespace {
// The engine that Current() answers with. The constructor and each Frame call point it at their
// own engine, so with several engines alive it is the one built or run last.
Engine* g_current = nullptr;

// --- [guards] ---

void LogFailure(const std::string& who, const char* what) { Log::Error(who + ": " + what); }

// Runs one component callback and turns an exception into a log line such as "Class.Update:
// reason". The class name is worked out only after a failure, so the normal path pays nothing for
// it.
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
    // Appends to `out` without clearing it, recursing depth first: an object is followed by its
    // first child's whole branch, then by the next child's.
    out.push_back(&go);
    for (Transform* c : go.transform().children()) CollectSubtree(c->gameObject(), out);
}

// Progress shown while a load that is not synchronous waits. The frame that builds the scene
// reports 0.3, the next two report 0.6 and 0.9, and the fourth is the earliest that can commit.
const float kLoadProgress[] = {0.3f, 0.6f, 0.9f};

// Per-frame passes skip components whose class keeps the base's empty callback: most of a
// level (colliders, renderers, markers) has no Update at all. Learned once per dynamic type by
// comparing the callback a component resolves to with the base's; where the compiler cannot
// tell (anything but GCC), every component is called as before.
using Callback = void (Component::*)();
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// With this GCC extension, converting a bound member pointer resolves the virtual call for that
// object and yields the address of the function that would run. If it equals the address found on
// a plain Component, the class kept the empty callback.
bool Overrides(Component& c, Callback cb) {
    static Component plain;
    using Fn = void (*)(Component*);
    return reinterpret_cast<Fn>(c.*cb) != reinterpret_cast<Fn>(plain.*cb);
}
#pragma GCC diagnostic pop
#else
bool Overrides(Component&, Callback) { return true; }
#endif

// By type slot: bit k set when the type overrides callback k (0 FixedUpdate, 1 Update,
// 2 LateUpdate); bit 7 once learned.
std::vector<unsigned char> g_overrides;

// Answers from the table after the first component of a type has been examined. A type overriding
// Update and LateUpdate stores 0x80 | 2 | 4 = 0x86, so k = 0 gives false while k = 1 and k = 2
// give true. The component must be attached, because a slot of -1 would become a huge index.
bool Needs(Component& c, int k) {
    const auto slot = static_cast<size_t>(c.typeSlot());
    if (slot >= g_overrides.size()) g_overrides.resize(slot + 1, 0);
    unsigned char& bits = g_overrides[slot];
    if (!(bits & 0x80)) {
        bits = 0x80;
        if (Overrides(c, &Component::FixedUpdate)) bits |= 1;
        if (Overrides(c, &Component::Update)) bits |= 2;
        if (Overrides(c, &Component::LateUpdate)) bits |= 4;
    }
    return bits & (1u << k);
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(config), in_(std::make_unique<Internals>(*this)) {
    detail::ClaimMainThread();
    // Written as a negated comparison so that NaN is replaced along with zero and negative steps.
    // FixedStepsPhase subtracts this value in a loop and would make no progress with a step of
    // zero.
    if (!(config_.fixedDeltaTime > 0.0f)) config_.fixedDeltaTime = 1.0f / 60.0f;
    // At least one step and one timer call are allowed per frame, whatever the configuration says.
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
    // Objects are freed while the modules still exist, because the flush reports every freed
    // object to them through OnObjectFreed. The internals go last, since both earlier steps may
    // still use them.
    in_->FreeEverything();
    modules_.clear();
    in_.reset();
    // Destroying an engine that was not the current one leaves the other in place; destroying the
    // current one leaves none.
    g_current = previous == this ? nullptr : previous;
}

Engine& Engine::Current() {
    // Throws instead of returning a null reference, so code that may run without an engine has to
    // ask HasCurrent() first.
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::SafeCall(Component& c, const char* callback, const std::function<void()>& fn) {
    Guarded(c, callback, fn);
}

void Engine::ForEachComponent(GameObject& go, const char* callback, const std::function<void(Component&)>& fn) {
    // Walks a copy of the pointers, because a callback may add components and so reallocate the
    // object's own list. Components added during the walk are not visited, and those destroyed
    // during it are skipped by the flag.
    std::vector<Component*> comps;
    for (auto& c : go.components()) comps.push_back(c.get());
    for (Component* c : comps)
        if (!c->IsDestroyRequested()) Guarded(*c, callback, [&] { fn(*c); });
}

// --- [lifecycle] ---

void Engine::Internals::Awaken(Component& c) {
    if (c.destroyRequested_) return;
    // The flag is set before the call, so an Awake that throws, or that leads back here, is not
    // run a second time.
    if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Everything is tested again after Awake, which may have disabled or destroyed the component
    // or deactivated its object. The notified flag and the listing come before OnEnable, so that
    // an OnEnable which disables its own component finds a state Disable can undo.
    if (c.enabled_ && !c.enabledNotified_ && !c.destroyRequested_ && c.owner_->activeInHierarchy()) {
        c.enabledNotified_ = true;
        ListLive(c);
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void Engine::Internals::Disable(Component& c) {
    // OnDisable is delivered only to match an earlier OnEnable. The component stays in the
    // per-frame list and is merely counted as stale: erasing it here could shift the list under a
    // running pass, so BeginPass removes it later.
    if (!c.enabledNotified_) return;
    c.enabledNotified_ = false;
    if (c.inLive_) ++liveStale;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::Internals::AwakenObjects(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        if (go->IsDestroyRequested() || !go->activeInHierarchy()) continue;
        // The copy guards against an Awake that adds components to the same object. The active
        // test inside the loop stops the walk as soon as one Awake deactivates the object; the
        // components left over wait for a later activation.
        std::vector<Component*> comps;
        for (auto& c : go->components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!go->activeInHierarchy()) break;
            Awaken(*c);
        }
    }
}

// Serials settle ties, so the order is the same in every run: a component with order -10 and
// serial 9 comes before one with order 0 and serial 3.
bool Engine::Internals::LiveBefore(const Component* a, const Component* b) {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
}

// Brings the list up to date before a walk: stale entries leave, and components enabled since the
// last pass are sorted and merged in. With nothing stale or pending, no list work is done.
void Engine::Internals::BeginPass() {
    if (liveStale) CompactLive();
    if (!livePending.empty()) {
        std::sort(livePending.begin(), livePending.end(), LiveBefore);
        const size_t mid = live.size();
        live.insert(live.end(), livePending.begin(), livePending.end());
        livePending.clear();
        // After the append both halves are sorted, so a merge is needed only if the first newcomer
        // belongs before the last old entry. Newcomers with the same execution order usually have
        // higher serials, and then the plain append is already right.
        if (mid && LiveBefore(live[mid], live[mid - 1]))
            std::inplace_merge(live.begin(), live.begin() + static_cast<long>(mid), live.end(), LiveBefore);
    }
    inPass = true;
    passCursor = 0;
    // Components with a higher serial than this count as created during the pass, and ListLive
    // holds them back until the next one.
    passSerial = engine.serial_;
}

// Enters an enabled component into the per-frame list, and makes sure a Start pass is due if it
// has never started.
void Engine::Internals::ListLive(Component& c) {
    if (!c.started_) startPending = true;
    // Being enabled again before the list was compacted takes back the stale count that Disable
    // added. Inserting it again would make it run twice per pass.
    if (c.inLive_) {  // disabled earlier and still listed
        if (liveStale) --liveStale;
        return;
    }
    c.inLive_ = true;
    // Outside a pass, or for a component created during this one, the entry waits in livePending.
    // An older component enabled in the middle of a pass goes straight into its sorted place and
    // still gets its turn if that place lies ahead of the cursor.
    if (!inPass || c.serial_ > passSerial) {
        livePending.push_back(&c);
        return;
    }
    // Suppose the cursor is at 3. An insertion at 2 or 3 pushes the running component to index 4,
    // so the cursor moves to 4 and the loop goes on with 5. An insertion at 4 leaves the cursor
    // alone and is visited next.
    auto it = std::upper_bound(live.begin(), live.end(), &c, LiveBefore);
    const size_t pos = static_cast<size_t>(it - live.begin());
    live.insert(it, &c);
    if (pos <= passCursor) ++passCursor;  // keeps the running component's place
}

void Engine::Internals::CompactLive() {
    // The predicate also clears inLive_ on what it removes, so a later enable lists the component
    // afresh. It reads the components themselves and therefore has to run before destroyed ones
    // are freed.
    auto gone = [](Component* c) {
        if (!c->destroyRequested_ && c->enabledNotified_) return false;
        c->inLive_ = false;
        return true;
    };
    std::erase_if(live, gone);
    std::erase_if(livePending, gone);
    liveStale = 0;
}

// The order in which lookups report components: the persistent scene first, then the objects'
// order in their scene, then creation order within one object. The registry buckets are kept
// sorted by it.
bool Engine::Internals::FindBefore(const Component* a, const Component* b) const {
    const GameObject& ga = *a->owner_;
    const GameObject& gb = *b->owner_;
    if (&ga == &gb) return a->serial_ < b->serial_;
    const bool pa = &ga.scene() == persistent.get(), pb = &gb.scene() == persistent.get();
    if (pa != pb) return pa;
    return ga.sceneOrder() < gb.sceneOrder();
}

void Engine::Internals::Register(Component& c) {
    auto& v = buckets[static_cast<size_t>(c.typeSlot_)].active;
    auto before = [this](const Component* a, const Component* b) { return FindBefore(a, b); };
    // Objects mostly become active in scene order, so the component can often simply be appended.
    // Otherwise it is inserted by binary search, for example when an early object is activated
    // late.
    if (v.empty() || before(v.back(), &c)) {
        v.push_back(&c);
        return;
    }
    v.insert(std::upper_bound(v.begin(), v.end(), &c, before), &c);
}

void Engine::Internals::Unregister(Component& c) {
    auto& v = buckets[static_cast<size_t>(c.typeSlot_)].active;
    auto before = [this](const Component* a, const Component* b) { return FindBefore(a, b); };
    // The binary search only finds the component while its owner's scene and place in it are the
    // same as at registration. That is why MoveToScene unregisters before it moves anything.
    auto it = std::lower_bound(v.begin(), v.end(), &c, before);
    if (it != v.end() && *it == &c) v.erase(it);
}

void Engine::Internals::PurgeDeadFromRegistry() {
    for (auto& b : buckets) std::erase_if(b.active, [](Component* c) { return c->IsDestroyRequested(); });
}

void Engine::OnComponentAttached(Component& c) {
    // Serial, order and type slot are set before anything else, because the registry picks the
    // bucket by slot and both sorted lists compare by serial or order.
    c.serial_ = NextSerial();
    c.order_ = c.ExecutionOrder();
    c.typeSlot_ = detail::TypeSlotOf(typeid(c));
    if (static_cast<size_t>(c.typeSlot_) >= in_->buckets.size()) in_->buckets.resize(static_cast<size_t>(c.typeSlot_) + 1);
    GameObject& go = c.gameObject();
    if (go.activeInHierarchy()) in_->Register(c);
    // A component added to an object already marked for destruction never gets Awake. Its own flag
    // hides it from lookups and lets the purge find it.
    if (go.IsDestroyRequested()) {
        c.destroyRequested_ = true;  // freed with its object
        return;
    }
    // Objects of a scene still being built are not active in the hierarchy: they wait.
    if (go.activeInHierarchy()) in_->Awaken(c);
}

void Engine::OnActiveChanged(GameObject& go) { go.PropagateActive(go.activeInHierarchy()); }

// --- [frame] ---

void Engine::Frame(float unscaledDt, bool draw) {
    Internals& in = *in_;
    if (in.inFrame) {
        Log::Error("Engine.Frame: called from inside a frame; ignored");
        return;
    }
    g_current = this;
    in.inFrame = true;
    in.phase = 0;
    // The queue stays closed for the rest of the frame except inside InputPhase, and opens again
    // once the last phase is over.
    MainThreadQueue::SetDrainOpen(false);
    const double scaledDt = AdvanceClocks(unscaledDt);

    InputPhase();
    StartPhase();
    FixedStepsPhase(scaledDt);
    UpdatePhase();
    TimersPhase();
    TweensPhase();
    LateUpdatePhase();
    UiPhase();
    SceneCommitPhase();
    DestroyFlushPhase();
    if (draw) DrawPhase();

    MainThreadQueue::SetDrainOpen(true);
    in.inFrame = false;
#ifndef NDEBUG
    // Debug builds prove the caches after every frame: a stale one silently skips callbacks.
    if (const std::string bad = CheckConsistency(); !bad.empty()) {
        std::fprintf(stderr, "Engine.Frame: inconsistent engine state:\n%s", bad.c_str());
        std::abort();
    }
#endif
}

// The frame's clocks move on; returns the scaled length of the frame.
double Engine::AdvanceClocks(float unscaledDt) {
    Internals& in = *in_;
    // Negative and NaN lengths both count as zero, so no clock can run backwards. With a time
    // scale of 0.5, a frame of 0.02 adds 0.02 to unscaledTime and 0.01 to time.
    if (!(unscaledDt >= 0.0f)) unscaledDt = 0.0f;
    const double scaledDt = static_cast<double>(unscaledDt) * static_cast<double>(in.timeScale);
    // Counted before the smoothing below, so the first frame sees 1 and seeds smoothDeltaTime with
    // its own length. Later frames move it a fifth of the way: from 0.016, a frame of 0.116 gives
    // 0.036.
    ++in.frameCount;
    in.unscaledDeltaTime = unscaledDt;
    in.unscaledTime += unscaledDt;
    in.deltaTime = static_cast<float>(scaledDt);
    in.time += scaledDt;
    // Exponential smoothing: spikes of one frame barely move it.
    in.smoothDeltaTime = in.frameCount == 1 ? in.deltaTime : in.smoothDeltaTime + 0.2f * (in.deltaTime - in.smoothDeltaTime);
    return scaledDt;
}

// The phases of one frame, in the order Frame runs them.
enum class Engine::FramePhase { Input = 1, Drain, Start, FixedSteps, Update, Timers, Tweens, LateUpdate, Ui,
                                SceneCommit, DestroyFlush, Draw };

void Engine::EnterPhase(FramePhase p) {
    // Frame resets the phase to 0 and the comparison is strict, so a phase entered twice or too
    // late breaks the rule. Skipping one is allowed, as when Frame is called without drawing.
    TY_RULE(static_cast<int>(p) > in_->phase, "the frame's phases run in their order, each once");
    in_->phase = static_cast<int>(p);
}

// One per-frame callback for every started, enabled and active component, in order.
// Classes that keep the empty base callback are skipped (`kind`: 0 FixedUpdate, 1 Update,
// 2 LateUpdate).
void Engine::RunComponents(const char* name, int kind, void (Component::*cb)()) {
    Internals& in = *in_;
    in.BeginPass();
    // The cursor lives in the internals and not in a local variable, so that ListLive can shift it
    // when a callback enables another component. The size is read anew at each step for the same
    // reason.
    for (; in.passCursor < in.live.size(); ++in.passCursor) {
        Component* c = in.live[in.passCursor];
        if (!Needs(*c, kind)) continue;
        // Tested just before each call, since an earlier callback in the same pass may have
        // disabled, deactivated or destroyed this component. One enabled after this frame's Start
        // pass is not started yet and is passed over.
        if (!c->started_ || c->destroyRequested_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        Guarded(*c, name, [&] { (c->*cb)(); });
    }
    in.EndPass();
}

// 1. input
void Engine::InputPhase() {
    EnterPhase(FramePhase::Input);
    for (auto& m : modules_) GuardedModule(*m, "PollInput", [&] { m->PollInput(); });
    // Posted work runs after input and before every callback of the frame.
    EnterPhase(FramePhase::Drain);
    MainThreadQueue::SetDrainOpen(true);
    MainThreadQueue::Drain();
    MainThreadQueue::SetDrainOpen(false);
}

// 2. start (only when some component was enabled without having started)
void Engine::StartPhase() {
    Internals& in = *in_;
    EnterPhase(FramePhase::Start);
    if (!in.startPending) return;
    // Cleared before the pass, so that a Start which enables another unstarted component sets it
    // again and secures a pass in the next frame.
    in.startPending = false;
    in.BeginPass();
    for (; in.passCursor < in.live.size(); ++in.passCursor) {
        Component* c = in.live[in.passCursor];
        if (c->started_ || !c->awoken_ || c->destroyRequested_ || !c->enabled_ || !c->owner_->activeInHierarchy())
            continue;
        // Set before the call: a Start that throws is logged and not tried again, and the
        // component still gets its updates.
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    in.EndPass();
}

// 3. fixed steps
void Engine::FixedStepsPhase(double scaledDt) {
    EnterPhase(FramePhase::FixedSteps);
    Internals& in = *in_;
    const double fdt = config_.fixedDeltaTime;
    // Unspent time carries over. With a step of 0.02, a frame of 0.05 runs two steps and keeps
    // 0.01; another such frame then runs three. The small tolerance in the loop stops rounding
    // from delaying a step that is due.
    in.accumulator += scaledDt;
    for (int steps = 0; in.accumulator + fdt * 1e-6 >= fdt; ++steps) {
        // With a limit of 5 and a step of 0.02, a stall of 0.31 runs five steps and leaves 0.21;
        // the remainder kept is 0.01. fixedTime advances only for steps that ran, so it falls
        // behind the scaled time here.
        if (steps == config_.maxFixedStepsPerFrame) {
            // Drop the backlog instead of spiralling after a long stall.
            in.accumulator = std::fmod(in.accumulator, fdt);
            break;
        }
        in.accumulator -= fdt;
        in.fixedTime += fdt;
        in.inFixedStep = true;
        RunComponents("FixedUpdate", 0, &Component::FixedUpdate);
        // Modules step after every FixedUpdate of the same step, so they work on what the
        // components have just set.
        for (auto& m : modules_) GuardedModule(*m, "FixedStep", [&] { m->FixedStep(static_cast<float>(fdt)); });
        in.inFixedStep = false;
    }
}

// 4. update
void Engine::UpdatePhase() { EnterPhase(FramePhase::Update); RunComponents("Update", 1, &Component::Update); }

// 5. timers
void Engine::TimersPhase() {
    EnterPhase(FramePhase::Timers);
    Internals& in = *in_;
    // Both clocks are passed along with the frame number, and the configured limit bounds how many
    // calls one frame may make.
    in.scheduler.Flush(in.time, in.unscaledTime, in.frameCount, config_.maxTimerCallsPerFrame);
}

// 6. tweens
void Engine::TweensPhase() {
    EnterPhase(FramePhase::Tweens);
    const float dt = in_->deltaTime;
    for (auto& m : modules_) GuardedModule(*m, "Animate", [&] { m->Animate(dt); });
}

// 7. late update
void Engine::LateUpdatePhase() { EnterPhase(FramePhase::LateUpdate); RunComponents("LateUpdate", 2, &Component::LateUpdate); }

// 8. ui
void Engine::UiPhase() {
    EnterPhase(FramePhase::Ui);
    for (auto& m : modules_) GuardedModule(*m, "UiEvents", [&] { m->UiEvents(); });
}

// 9. scene commit
void Engine::SceneCommitPhase() { EnterPhase(FramePhase::SceneCommit); in_->ProgressLoads(); }

// 10. destroy flush
void Engine::DestroyFlushPhase() { EnterPhase(FramePhase::DestroyFlush); in_->FlushDestroyed(); }

// 11. draw (windowed only)
void Engine::DrawPhase() {
    EnterPhase(FramePhase::Draw);
    if (config_.headless) return;
    for (auto& m : modules_) GuardedModule(*m, "Draw", [&] { m->Draw(); });
}

void Engine::Simulate(float seconds, float frameDt) {
    if (!(frameDt > 0.0f)) return;
    // Rounds up to whole frames: 1 second at 0.3 gives 3.33, so 4 frames run and cover 1.2
    // seconds. The 1e-6 keeps a quotient a hair above a whole number from costing an extra frame.
    // Zero or negative seconds run none.
    long long frames = static_cast<long long>(std::ceil(static_cast<double>(seconds) / frameDt - 1e-6));
    for (long long i = 0; i < frames; ++i) Frame(frameDt);
}

// --- [destroy] ---

void Engine::RequestDestroy(GameObject& go) {
    // The whole subtree is marked, and its timers and routines stopped, at once, while the memory
    // stays valid until the flush. Only the top object is queued, because the flush collects the
    // subtree again. A second request finds the flag and does nothing.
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
    // Components of a destroyed object already carry the flag, so they are not queued a second
    // time on their own.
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
    // OnDisable comes before OnDestroy, and a component that never awoke gets no OnDestroy. The
    // flags make a second visit harmless, which the walk below relies on.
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
        // Swapping empties the shared lists, so requests made inside callbacks collect there for
        // the next round instead of growing the vectors being walked.
        objs.swap(destroyObjects);
        comps.swap(destroyComponents);
        for (Component* c : comps) {
            if (c->owner_->IsDestroyRequested()) continue;  // handled with its object
            notify(*c);
            trimmed.push_back(c->owner_);
        }
        for (GameObject* go : objs) {
            // Only a direct parent in the same batch is recognised. If a child and then its
            // grandparent were destroyed, the child's branch is walked twice; the component flags
            // and `announced` still keep every callback single.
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
            // Modules are told once the entire subtree has had its OnDestroy, while the objects
            // can still be read.
            for (GameObject* g : sub)
                if (announced.insert(g).second)
                    for (auto& m : engine.modules_) GuardedModule(*m, "OnObjectFreed", [&] { m->OnObjectFreed(*g); });
        }
    }

    // From here on no callbacks run. The scheduler, the per-frame lists, the registry and the keep
    // list drop their raw pointers first, because telling which entries are dead means reading
    // objects that are about to be freed.
    scheduler.PurgeDestroyed();
    CompactLive();
    PurgeDeadFromRegistry();
    std::erase_if(keepOnCommit, [](GameObject* g) { return g->IsDestroyRequested(); });
    // This has to come before the scenes free their objects: an object that lost a component in
    // one round may itself have been destroyed in a later one, and its flag is still read here.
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
    // OnDestroy may create new objects, so the scenes are emptied repeatedly, at most four times.
    // Staged scenes are included, since a load may be half done at shutdown.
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
    // Stops whatever the teardown callbacks scheduled. The lists are then emptied, so that none
    // keeps a pointer to an object left after the last round.
    scheduler.StopAll();
    for (Component* c : live) c->inLive_ = false;
    for (Component* c : livePending) c->inLive_ = false;
    live.clear();
    livePending.clear();
    for (auto& b : buckets) b.active.clear();
}

// --- [scenes] ---

void Engine::Internals::ProgressLoads() {
    if (loads.empty()) return;
    // Only the oldest load advances, by one stage per frame, so loads commit in the order they
    // were requested. A synchronous one is built and committed within a single call.
    PendingLoad& load = loads.front();
    if (!load.staged) {
        std::string name;
        SceneBuilder builder;
        if (!detail::FindBuildScene(load.buildIndex, name, builder)) {
            Log::Error("SceneManager: scene " + std::to_string(load.buildIndex) + " left the build list; load dropped");
            loads.pop_front();
            return;
        }
        // The scene is not marked loaded while the builder fills it, so its objects are not active
        // in the hierarchy and their callbacks wait for Commit.
        load.staged = std::make_unique<Scene>(name, load.buildIndex, engine);
        try {
            builder(*load.staged);
        } catch (const std::exception& e) {
            // A broken scene is not committed: the current one stays and the operation never
            // completes; the objects built so far are freed.
            Log::Error("SceneManager.LoadScene(" + name + "): " + e.what());
            for (GameObject* r : load.staged->GetRootGameObjects()) engine.RequestDestroy(*r);
            // The load must still be in the queue here, because the flush frees objects of staged
            // scenes by going through `loads`.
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
        // Progress rests at 0.9 until the caller allows activation. Loads queued behind this one
        // wait as well.
        if (!load.op->allowSceneActivation) return;
    }
    Commit(load);
    loads.pop_front();
}

void Engine::Internals::Commit(PendingLoad& load) {
    Scene& staged = *load.staged;
    // Taken before the kept objects leave the staged scene, so that they are in the list
    // AwakenObjects gets at the end too.
    std::vector<GameObject*> newcomers;
    for (auto& go : staged.objects()) newcomers.push_back(go.get());

    for (auto& m : engine.modules_) GuardedModule(*m, "OnSceneUnloading", [&] { m->OnSceneUnloading(*active); });

    // Objects built to be kept move to the persistent scene before the swap.
    std::vector<GameObject*> keep;
    for (GameObject* g : keepOnCommit)
        if (&g->scene() == &staged) keep.push_back(g);
    // Entries belonging to other scenes stay in the list until their own scene commits.
    std::erase_if(keepOnCommit, [&](GameObject* g) { return &g->scene() == &staged; });
    for (GameObject* g : keep) engine.MoveToScene(*g, *persistent);

    // Free the old scene; OnDestroy may create objects there, so repeat a few times.
    for (int round = 0; round < 4 && !active->objects().empty(); ++round) {
        for (GameObject* r : active->GetRootGameObjects()) engine.RequestDestroy(*r);
        FlushDestroyed();
    }
    if (!active->objects().empty()) {
        Log::Error("SceneManager: objects kept being created while '" + active->name() + "' was unloading");
        // What is left after four rounds is marked by hand and gets no OnDisable or OnDestroy,
        // since those callbacks could create still more. The purges below then clear the pointers
        // to it before the scene is released.
        for (auto& go : active->objects()) {
            go->destroyRequested_ = true;
            for (auto& c : go->components_) {
                c->destroyRequested_ = true;
                scheduler.StopOwnedBy(c.get());
            }
        }
        destroyObjects.clear();
        CompactLive();
        PurgeDeadFromRegistry();
        scheduler.PurgeDestroyed();
    }
    active->SetLoaded(false);
    // The assignment frees the old scene with everything in it. The new one must be marked loaded
    // before AwakenObjects, which skips objects that are not active in the hierarchy.
    active = std::move(load.staged);
    active->SetLoaded(true);
    AwakenObjects(newcomers);
    // Reported after the Awake and OnEnable calls, so whoever waits on the operation finds the new
    // objects awake. Their Start comes with the next frame's Start phase.
    load.op->SetDone();
}

void Engine::MarkDontDestroyOnLoad(GameObject& go) {
    // The whole hierarchy is kept: a child cannot outlive the scene its parent leaves.
    GameObject& root = go.transform().root()->gameObject();
    Scene& s = root.scene();
    if (&s == in_->persistent.get() || root.IsDestroyRequested()) return;
    // An object of a scene still being built is only noted, once, and Commit moves it. Moving it
    // now would put it in a loaded scene before the rest of its own scene is ready.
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
    // Registry keys follow the scene: take the subtree out and put it back once moved.
    for (GameObject* o : sub)
        if (o->activeInHierarchy_) {
            // The order of these steps matters: Unregister searches by the old scene's keys, so it
            // must run before Extract. Clearing the cached flag records that the components are
            // out of the registry until RefreshActive works it out again.
            for (auto& c : o->components_) in_->Unregister(*c);
            o->activeInHierarchy_ = false;
        }
    for (GameObject* o : order)
        if (auto owned = source.Extract(*o)) target.Adopt(std::move(owned));
    go.RefreshActive();
}

std::vector<Scene*> Engine::LoadedScenes() const { return {in_->persistent.get(), in_->active.get()}; }

// --- [lookup] ---

size_t Engine::NewQuerySlot() {
    // The counter is shared by all engines, so a slot means the same query in each, while every
    // engine keeps its own cache under it. Being atomic, it never hands the same number to two
    // callers.
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::CollectActiveOfType(size_t slot, bool (*matches)(Component*), bool firstOnly,
                                 std::vector<Component*>& out) const {
    Internals& in = *in_;
    if (in.queries.size() <= slot) in.queries.resize(slot + 1);
    Internals::QueryCache& q = in.queries[slot];
    // Types that appeared since this query last ran join the undecided ones. A type whose bucket
    // is empty stays undecided, as there is no instance to test; once settled, it is never tested
    // again.
    for (; q.seen < in.buckets.size(); ++q.seen) q.undecided.push_back(static_cast<int>(q.seen));
    // Whether a dynamic type matches is learnt from any one of its instances.
    if (!q.undecided.empty())
        std::erase_if(q.undecided, [&](int t) {
            const auto& v = in.buckets[static_cast<size_t>(t)].active;
            if (v.empty()) return false;
            if (matches(v.front())) q.matching.push_back(t);
            return true;
        });
    // Destroyed components stay registered until the flush at the end of the frame, so they are
    // filtered out here.
    auto found = [](const Component* c) { return !c->IsDestroyRequested() && !c->gameObject().IsDestroyRequested(); };
    auto before = [&in](const Component* a, const Component* b) { return in.FindBefore(a, b); };
    // Each bucket is sorted, so its first surviving entry is its earliest. Comparing one candidate
    // per matching type is enough to find the first overall.
    if (firstOnly) {
        Component* best = nullptr;
        for (int t : q.matching)
            for (Component* c : in.buckets[static_cast<size_t>(t)].active)
                if (found(c)) {
                    if (!best || before(c, best)) best = c;
                    break;
                }
        if (best) out.push_back(best);
        return;
    }
    for (int t : q.matching) {
        // Each type's sorted run is merged into the result. Objects at places 1 and 5 from one
        // type and 3 from the next give 1, 5, 3 and then 1, 3, 5. The merge starts at the front of
        // `out`, so the caller should pass it empty.
        const size_t mid = out.size();
        for (Component* c : in.buckets[static_cast<size_t>(t)].active)
            if (found(c)) out.push_back(c);
        if (mid && mid < out.size() && before(out[mid], out[mid - 1]))
            std::inplace_merge(out.begin(), out.begin() + static_cast<long>(mid), out.end(), before);
    }
}

GameObject* Engine::FindObjectByName(const std::string& name) const {
    // The first active match wins, persistent scene first. An inactive one is remembered and
    // returned only when no active object has the name; the result is null if there is none at
    // all.
    GameObject* inactive = nullptr;
    for (Scene* s : LoadedScenes())
        for (auto& go : s->objects()) {
            if (go->name() != name || go->IsDestroyRequested()) continue;
            if (go->activeInHierarchy()) return go.get();
            if (!inactive) inactive = go.get();
        }
    return inactive;
}

// --- [checks] ---

std::string Engine::CheckConsistency() const {
    // Recomputes from the scenes what the caches claim and returns one line per mismatch, or an
    // empty string when all agree.
    const Internals& in = *in_;
    std::ostringstream bad;
    std::vector<const Scene*> scenes{in.persistent.get(), in.active.get()};
    for (auto& l : in.loads)
        if (l.staged) scenes.push_back(l.staged.get());

    // Every component that really exists, gathered first. A cached pointer missing from this set
    // may be dangling, so the checks below return at once instead of reading through it.
    std::unordered_set<const Component*> existing;
    for (const Scene* s : scenes)
        for (auto& go : s->objects())
            for (auto& c : go->components()) existing.insert(c.get());

    std::unordered_map<const Component*, int> registered;
    for (size_t t = 0; t < in.buckets.size(); ++t) {
        const auto& v = in.buckets[t].active;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!existing.count(v[i])) {
                bad << "find registry holds a component that is in no scene\n";
                return bad.str();
            }
            ++registered[v[i]];
            if (v[i]->typeSlot_ != static_cast<int>(t)) bad << v[i]->ClassName() << ": in the wrong type bucket\n";
            if (i && !in.FindBefore(v[i - 1], v[i])) bad << v[i]->ClassName() << ": type bucket out of order\n";
        }
    }
    std::unordered_set<const Component*> listed;
    for (const auto* list : {&in.live, &in.livePending})
        for (const Component* c : *list) {
            if (!existing.count(c)) {
                bad << "per-frame list holds a component that is in no scene\n";
                return bad.str();
            }
            if (!listed.insert(c).second) bad << c->ClassName() << ": listed twice for the per-frame passes\n";
        }
    for (size_t i = 1; i < in.live.size(); ++i)
        if (!Internals::LiveBefore(in.live[i - 1], in.live[i])) bad << "per-frame list out of order\n";

    for (const Scene* s : scenes)
        for (auto& go : s->objects()) {
            // The true value of the cached flag: the scene is loaded, and the object and all its
            // ancestors are switched on themselves.
            bool computed = s->isLoaded();
            for (const Transform* t = &go->transform(); t; t = t->parent())
                if (!t->gameObject().activeSelf()) computed = false;
            if (go->activeInHierarchy_ != computed)
                bad << go->name() << ": cached activeInHierarchy " << go->activeInHierarchy_ << ", actual " << computed << "\n";
            if (&go->scene() != s) bad << go->name() << ": listed in another scene than its own\n";
            for (auto& up : go->components()) {
                const Component* c = up.get();
                // Components waiting to be freed may be out of step with the lists until the
                // flush, so they are not held to the rules below.
                if (c->destroyRequested_) continue;
                const auto r = registered.find(c);
                const int times = r == registered.end() ? 0 : r->second;
                if (times != (go->activeInHierarchy_ ? 1 : 0))
                    bad << c->ClassName() << " on " << go->name() << ": in the find registry " << times << " times\n";
                if (c->inLive_ != (listed.count(c) > 0)) bad << c->ClassName() << " on " << go->name() << ": listing flag wrong\n";
                if (c->enabledNotified_ && !c->inLive_)
                    bad << c->ClassName() << " on " << go->name() << ": enabled but not listed for the per-frame passes\n";
                if (c->awoken_ && c->enabled_ && go->activeInHierarchy_ && !c->enabledNotified_)
                    bad << c->ClassName() << " on " << go->name() << ": active and enabled without OnEnable\n";
                // Without a due Start pass such a component would stay unstarted, and
                // RunComponents would skip it in every frame without a word.
                if (c->enabledNotified_ && !c->started_ && !in.startPending)
                    bad << c->ClassName() << " on " << go->name() << ": waits for Start with no Start pass due\n";
            }
        }
    return bad.str();
}

}  // namespace ty
