#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

// The ad components live once across scene loads: the first registers and is kept; a later
// duplicate (a scene that carries them again) destroys its own scene object.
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
