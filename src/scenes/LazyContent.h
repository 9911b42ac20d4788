#pragma once
// Content built on first use: a root object that holds only what others must find up front
// (a level's start point) and builds the rest the first time it becomes active in the
// hierarchy. The level scene holds one root per level but shows one of them, so the courses
// never played in a visit are never built (nor drawn, simulated or freed).
//
// The content is built with the root switched off, as an eager build would, so no component
// wakes before its fields are set; switching the root back on then wakes it all in tree order.
#include <functional>
#include <utility>

#include "platform/core/Component.h"

namespace ty {
template <class T>
class ClassBuilder;
}  // namespace ty

class LazyContent : public ty::Component {
public:
    using Builder = std::function<void(ty::GameObject& root)>;

    // `build` runs once, on the first activation of the object this is added to (given here,
    // not set later: added to an active object, the component wakes inside AddComponent).
    explicit LazyContent(Builder build = {}) : build_(std::move(build)) {}

    bool built() const { return built_; }
    // Builds now when not built yet (the root keeps its active flag).
    void Build();

    void Awake() override { Build(); }

private:
    friend class ty::ClassBuilder<LazyContent>;
    Builder build_;
    bool built_ = false;
};
