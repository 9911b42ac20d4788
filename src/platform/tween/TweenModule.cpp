/*
 * Owns the list of running tweens and advances them once per Animate call. Add first ends a live
 * tween of the same kind on the same transform, then captures the start values and appends the new
 * state. Stopping a tween only clears its alive flag; entries are erased at the end of Animate, so
 * indexes stay valid while callbacks start or kill tweens.
 */
#include "platform/tween/TweenModule.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/tween/TweenState.h"

namespace ty {

namespace {
TweenModule* gCurrent = nullptr;
}

TweenModule::TweenModule() { gCurrent = this; }

TweenModule::~TweenModule() {
    // Destroying an older module leaves a newer current one in place.
    if (gCurrent == this) gCurrent = nullptr;
    for (auto& s : tweens_) s->alive = false;
}

TweenModule* TweenModule::Current() { return gCurrent; }

std::shared_ptr<detail::TweenState> TweenModule::Add(std::shared_ptr<detail::TweenState> s) {
    // One tween of a kind per transform: the new one replaces the old (kill, then start).
    for (auto& old : tweens_) {
        if (!old->alive || old->target != s->target || old->kind != s->kind) continue;
        old->alive = false;
        // Puts back the resting position before it is read as the new start below; otherwise
        // repeated shakes would drift by the offset of the moment.
        if (old->kind == detail::TweenKind::Shake && old->TargetAlive()) old->Apply(1.0f);
    }
    Transform& t = *s->target;
    s->fromPos = s->kind == detail::TweenKind::Shake ? t.localPosition() : t.position();
    // A quaternion and its negative are one orientation; a negative dot product marks the longer
    // arc.
    s->fromRot = t.rotation();
    // Shortest way round.
    if (glm::dot(s->fromRot, s->toRot) < 0.0f) s->toRot = -s->toRot;
    tweens_.push_back(s);
    return s;
}

int TweenModule::KillAll(Transform& t) {
    int n = 0;
    for (auto& s : tweens_)
        if (s->alive && s->target == &t) {
            s->alive = false;
            ++n;
        }
    return n;
}

int TweenModule::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) {
        return s->alive && s->TargetAlive();
    }));
}

void TweenModule::Animate(float scaledDt) {
    // Written as a negation so that NaN also becomes 0.
    if (!(scaledDt >= 0.0f)) scaledDt = 0.0f;
    // Tweens started by callbacks during this pass wait for the next one.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, because a callback that starts a tween can reallocate the vector.
        std::shared_ptr<detail::TweenState> s = tweens_[i];
        if (!s->alive) continue;
        if (!s->TargetAlive()) {
            s->alive = false;
            continue;
        }
        s->elapsed += scaledDt;
        // A hair of tolerance, so that 60 frames of 1/60 s finish a one-second tween.
        bool done = s->elapsed + 1e-6 >= s->duration;
        // A duration of 0 is already done here, so the division never sees it.
        s->Apply(done ? 1.0f : static_cast<float>(s->elapsed / s->duration));
        if (!done) continue;
        // Cleared before the callback, so a follow-up tween started there does not find this one
        // to replace.
        s->alive = false;
        if (!s->onComplete) continue;
        auto fn = std::move(s->onComplete);
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween.OnComplete: ") + e.what());
        } catch (...) {
            Log::Error("Tween.OnComplete: unknown exception");
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const auto& s) { return !s->alive; }),
                  tweens_.end());
}

}  // namespace ty
