/*
 * Passes a component's requests on to the engine of its object: enabling and disabling to the
 * lifecycle code, delayed calls and routines to the scheduler. The engine is reached through the
 * owner, so the member functions check for one first, and a component not yet attached just keeps
 * its enabled flag. TypeSlotOf numbers the component types on which the engine's per-type tables
 * are built.
 */
#include "platform/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/EngineInternals.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ty {

Component::Component() = default;
Component::~Component() = default;

std::string Component::ClassName() const { return ReadableTypeName(typeid(*this)); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (!owner_ || IsDestroyRequested()) return;
    auto& in = owner_->scene().engine().internals();
    if (e) {
        // A component not awoken yet is left alone: when its object is awakened, Awaken sends
        // Awake and then, with enabled_ set, OnEnable.
        if (awoken_ && owner_->activeInHierarchy()) in.Awaken(*this);
    } else {
        in.Disable(*this);
    }
}

void Component::Invoke(const std::string& methodName, std::function<void()> fn, float seconds) {
    if (!owner_ || IsDestroyRequested()) return;
    auto& in = owner_->scene().engine().internals();
    // The due time is absolute on the scaled clock: at time 12 a delay of 1.5 is due at 13.5, and
    // a negative delay is due at 12.
    in.scheduler.AddCall(*this, methodName, std::move(fn), in.time + std::max(0.0f, seconds));
}

void Component::CancelInvoke(const std::string& methodName) {
    if (owner_) owner_->scene().engine().internals().scheduler.CancelCalls(this, &methodName);
}

void Component::CancelInvoke() {
    if (owner_) owner_->scene().engine().internals().scheduler.CancelCalls(this, nullptr);
}

bool Component::IsInvoking(const std::string& methodName) const {
    return owner_ && owner_->scene().engine().internals().scheduler.HasCall(this, methodName);
}

// Like the engines we follow, a routine cannot start on an object that is inactive (it would be
// stopped at once) or already destroyed.
RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (!owner_) return {};
    if (IsDestroyRequested() || !owner_->activeInHierarchy()) {
        Log::Warning(ClassName() + ": routine '" + name + "' not started: the object '" + owner_->name() +
                     "' is inactive or destroyed");
        return {};
    }
    return owner_->scene().engine().internals().scheduler.Start(*this, std::move(routine), std::move(name));
}

void Component::StopRoutine(const RoutineHandle& h) {
    auto st = h.state().lock();
    // A handle from another component is ignored, as is one whose routine state is gone.
    if (!st || st->owner != this || !owner_) return;
    owner_->scene().engine().internals().scheduler.Stop(st);
}

void Component::StopAllRoutines() {
    if (owner_) owner_->scene().engine().internals().scheduler.StopOwnedBy(this);
}

namespace detail {
int TypeSlotOf(const std::type_info& t) {
    static std::unordered_map<std::type_index, int> slots;
    // The size is read before the insertion: the third new type gets 2, and a known type keeps its
    // number.
    return slots.try_emplace(std::type_index(t), static_cast<int>(slots.size())).first->second;
}
}  // namespace detail

void Destroy(GameObject& go) { go.scene().engine().RequestDestroy(go); }
void Destroy(Component& c) { c.gameObject().scene().engine().RequestDestroy(c); }
void DontDestroyOnLoad(GameObject& go) { go.scene().engine().MarkDontDestroyOnLoad(go); }

}  // namespace ty
