/*
 * Searches the current engine's objects on every call, so a light switched off is skipped at once.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"

namespace ty {

Light* Light::main() {
    if (!Engine::HasCurrent()) return nullptr;
    for (Light* l : Engine::Current().FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace ty
