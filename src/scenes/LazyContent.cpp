#include "scenes/LazyContent.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

void LazyContent::Build() {
    if (built_) return;
    built_ = true;
    Builder build = std::move(build_);
    build_ = nullptr;
    if (!build) return;
    ty::GameObject& root = gameObject();
    const bool active = root.activeSelf();
    // Called from Awake, inside the root's activation: switching it off and on again here
    // wakes the new content once; the activation that called us finds it all awake.
    // A builder that throws (the frame loop logs it) leaves the root off rather than waking a
    // half-built course.
    root.SetActive(false);
    build(root);
    root.SetActive(active);
}

TY_REFLECT(LazyContent) { r.Field("built", &LazyContent::built_); }
