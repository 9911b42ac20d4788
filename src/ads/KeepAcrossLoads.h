#pragma once
// Single instances of the ad components.
//
// RegisterKeptInstance: the first component registers and is kept across scene loads; a later
// duplicate (a scene that carries one again) destroys its own scene object.
//
// FoundInstance<T, Keep>: the static `Instance` handle. Read while nothing (alive) is registered,
// it registers the first T found among the loaded scenes' active objects (and keeps its object
// across loads when Keep is set), so callers can always write `T::Instance->Op()`; it throws
// MissingObject, as any dead handle does, when there is none.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

template <class T>
bool RegisterKeptInstance(T& self, ty::Ref<T>& instance) {
    if (instance && instance.TryGet() != &self) {
        ty::Destroy(self.gameObject());
        return false;
    }
    instance = &self;
    ty::DontDestroyOnLoad(self.gameObject());
    return true;
}

template <class T, bool Keep>
class FoundInstance : public ty::Ref<T> {
public:
    using ty::Ref<T>::Ref;
    FoundInstance& operator=(T* p) {
        ty::Ref<T>::operator=(ty::Ref<T>(p));
        return *this;
    }
    T* operator->() const { return Resolve().Get(); }
    T& operator*() const { return *Resolve().Get(); }
    explicit operator bool() const { return Resolve().IsAlive(); }
    T* TryGet() const { return Resolve().TryGet(); }

private:
    const ty::Ref<T>& Resolve() const {
        if (!this->IsAlive() && ty::Engine::HasCurrent()) {
            if (T* found = ty::Engine::Current().FindObjectOfType<T>()) {
                auto& self = const_cast<FoundInstance&>(*this);
                self = found;
                if constexpr (Keep) ty::DontDestroyOnLoad(found->gameObject());
            }
        }
        return *this;
    }
};
