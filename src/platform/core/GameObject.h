#pragma once
// A named, tagged node of a scene: one Transform and an ordered list of components.
//
// Lifecycle contract (see also Component.h):
// - Objects are created inside a scene (Scene::CreateObject) or as children of another object.
//   While a scene is still being built by an asynchronous load, its objects receive no callbacks;
//   they are awoken in creation order when the scene activates.
// - SetActive(false) sends OnDisable to every enabled component below that was active in the
//   hierarchy; SetActive(true) awakens components that never were (Awake) and sends OnEnable.
// - Destroy is a request: the object and its children are freed at the end of the frame.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace ty {

class Component;
class Scene;

class GameObject : public Object {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // activeSelf: the object's own flag. activeInHierarchy: it and every ancestor are active
    // (and its scene is loaded). Kept up to date on every change that can affect it, since the
    // frame loop and find-by-type read it constantly.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Scene& scene() const { return *scene_; }

    // Creates a child object in the same scene (local pose identity).
    GameObject& CreateChild(std::string childName);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    // First component of type T (or derived), enabled or not; nullptr when none.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = ComponentAs<T>(*c); p && !IsDead(*c)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = ComponentAs<T>(*c); p && !IsDead(*c)) out.push_back(p);
        return out;
    }
    // dynamic_cast<T*>, answered from a per-T table of the dynamic types seen (defined in
    // Component.h): lookups by type run every frame, and dynamic_cast compares type names.
    template <class T>
    static T* ComponentAs(Component& c);
    // Searches this object and its descendants (depth first, sibling order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine internals.
    void Attach(std::unique_ptr<Component> c);
    void RemoveDestroyedComponents();
    void SetSceneForMove(Scene& s) { scene_ = &s; }
    // Recomputes activeInHierarchy for this object and, where it changed, its descendants.
    void RefreshActive();
    // Position in its scene's object list (increases along the list).
    unsigned long long sceneOrder() const { return sceneOrder_; }
    void SetSceneOrder(unsigned long long o) { sceneOrder_ = o; }

private:
    static bool IsDead(const Component& c);
    void PropagateActive(bool nowActive);
    friend class Scene;
    friend class Engine;

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_;
    unsigned long long sceneOrder_ = 0;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (Transform* child : transform_.children())
        if (auto* p = child->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* p : GetComponents<T>()) out.push_back(p);
    for (Transform* child : transform_.children())
        for (T* p : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(p);
    return out;
}

}  // namespace ty
