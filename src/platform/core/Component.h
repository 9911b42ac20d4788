#pragma once
// Base class of every behaviour attached to a game object.
//
// Lifecycle contract, enforced by the Engine:
// - Awake: once, as soon as the component's object is active in the hierarchy (at creation, at
//   scene activation, or when the object is first activated), even if the component is disabled.
// - OnEnable / OnDisable: whenever the component becomes (in)active-and-enabled.
// - Start: once, in the Start phase of the first frame in which the component is active and
//   enabled, before its first Update. Components created during a frame start next frame.
// - FixedUpdate: every fixed step (on scaled time). Update / LateUpdate: every frame, whatever
//   the time scale, while active and enabled.
// - OnCollisionEnter / OnTriggerEnter / Stay / Exit: after each physics step, enabled or not
//   (as physics engines do), while the object is active.
// - OnDestroy: once, when the object or component is freed at the end of the frame; it then
//   receives nothing more, and its delayed calls and routines end with it. OnDisable comes just
//   before it when the component was enabled. Destroy requests made inside OnDestroy are
//   handled in the same flush.
// Order among components: ExecutionOrder(), then creation order.
// Exceptions thrown from any callback are caught by the frame loop and logged as errors naming
// the component class and the callback; the frame goes on.
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ty {

class Collider;
struct Collision;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name(); }
    const std::string& tag() const { return owner_->tag(); }
    bool CompareTag(const std::string& t) const { return owner_->CompareTag(t); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Class name used in logs and by the inspector (demangled type name unless overridden).
    virtual std::string ClassName() const;
    // Lower runs first; ties keep creation order. Must not change over the component's life.
    virtual int ExecutionOrder() const { return 0; }

    // --- callbacks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // --- delayed calls, by method name, on scaled time ---
    // Prefer the TY_INVOKE macro, which keeps the method's own name.
    void Invoke(const std::string& methodName, std::function<void()> fn, float seconds);
    void CancelInvoke(const std::string& methodName);
    void CancelInvoke();  // all of this component's delayed calls
    bool IsInvoking(const std::string& methodName) const;

    // --- timed routines (C++20 coroutines), owned by this component ---
    // The routine runs at once up to its first co_await. It ends when the component is destroyed
    // or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& h);
    void StopAllRoutines();

    // Engine internals.
    void AttachTo(GameObject& owner) { owner_ = &owner; }
    unsigned long long creationSerial() const { return serial_; }
    // Dense index of the component's dynamic type, the same in every engine; -1 until attached.
    int typeSlot() const { return typeSlot_; }

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyNotified_ = false;  // OnDestroy delivered
    bool inLive_ = false;           // listed for the per-frame passes
    int order_ = 0;                 // ExecutionOrder(), read once at attachment
    int typeSlot_ = -1;             // see typeSlot()
    unsigned long long serial_ = 0;
};

namespace detail {
// Dense index of a dynamic type (main thread only, like everything touching components).
int TypeSlotOf(const std::type_info& t);

// T* from a component whose dynamic type is known to convert to T.
template <class T>
T* CastKnown(Component* c) {
    if constexpr (requires { static_cast<T*>(c); }) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}
}  // namespace detail

// The answer of dynamic_cast depends only on the dynamic type, so it is learnt once per type.
template <class T>
T* GameObject::ComponentAs(Component& c) {
    static std::vector<signed char> known;  // by type slot: -1 not seen yet, 0 no, 1 yes
    const int slot = c.typeSlot();
    if (slot < 0) return dynamic_cast<T*>(&c);
    const auto i = static_cast<size_t>(slot);
    if (i >= known.size()) known.resize(i + 1, -1);
    if (known[i] < 0) known[i] = dynamic_cast<T*>(&c) != nullptr;
    return known[i] ? detail::CastKnown<T>(&c) : nullptr;
}

// Object helpers in the Unity style.
void Destroy(GameObject& go);
void Destroy(Component& c);
// Keeps the object's whole hierarchy (from its root) across scene loads.
void DontDestroyOnLoad(GameObject& go);

}  // namespace ty

// Invoke a member function of this component by its own name after `seconds` of game time.
#define TY_INVOKE(Method, seconds) this->Invoke(#Method, [this] { this->Method(); }, (seconds))
