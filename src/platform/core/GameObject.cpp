/*
 * Holds the active state, child creation and component ownership of a scene node. SetActive
 * recomputes the cached hierarchy flags down the subtree, registering or unregistering components
 * on the way, and notifies the engine only after that, so the flags are settled by then.
 * PropagateActive walks the subtree separately to send the callbacks.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineInternals.h"
#include "platform/core/Scene.h"

namespace ty {

GameObject::GameObject(std::string name, Scene& scene)
    : name_(std::move(name)), activeInHierarchy_(scene.isLoaded()), scene_(&scene), transform_(*this) {}

// Defined here because destroying the component list needs the complete Component type, which the
// header only forward declares.
GameObject::~GameObject() = default;

bool GameObject::IsDead(const Component& c) { return c.IsDestroyRequested(); }

// A child's value follows its parent's, so an unchanged value leaves the subtree as it was.
void GameObject::RefreshActive() {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : scene_->isLoaded());
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    auto& in = scene_->engine().internals();
    for (auto& c : components_) now ? in.Register(*c) : in.Unregister(*c);
    for (Transform* k : transform_.children()) k->gameObject().RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActive();
    // Under an inactive parent the own flag can flip while the effective state stays put; the
    // engine then hears nothing.
    if (activeInHierarchy_ != was) scene_->engine().OnActiveChanged(*this);
}

// Sends Awake/OnEnable (or OnDisable) to this object and the descendants whose own flag lets
// the change through. Lists are copied: callbacks may add components or children.
void GameObject::PropagateActive(bool nowActive) {
    auto& in = scene_->engine().internals();
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->IsDestroyRequested()) continue;
        if (nowActive) {
            // A callback run earlier in this loop may have deactivated the object, so the
            // remaining components are not awoken.
            if (!activeInHierarchy()) break;
            in.Awaken(*c);
        } else {
            in.Disable(*c);
            in.scheduler.StopOwnedBy(c);
        }
    }
    std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids) {
        GameObject& g = k->gameObject();
        if (g.activeSelf_ && !g.IsDestroyRequested()) g.PropagateActive(nowActive);
    }
}

GameObject& GameObject::CreateChild(std::string childName) {
    GameObject& c = scene_->CreateObject(std::move(childName));
    c.transform().SetParent(&transform_, false);
    // A child added to an object already marked for destruction is marked too, so it cannot
    // outlive its parent.
    if (destroyRequested_) scene_->engine().RequestDestroy(c);
    return c;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.AttachTo(*this);
    // Moving the pointer leaves the component where it is, so ref stays valid for the call below.
    components_.push_back(std::move(c));
    scene_->engine().OnComponentAttached(ref);
}

void GameObject::RemoveDestroyedComponents() {
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->IsDestroyRequested(); });
}

}  // namespace ty
