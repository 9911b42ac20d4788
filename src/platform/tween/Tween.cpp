/*
 * Evaluates tweens and offers the calls that start, adjust and stop them. A factory fills a shared
 * state with the target, duration and end value, and the running module's Add records the start
 * value and keeps the state in its list. From then on the module's Animate calls Apply with a
 * fraction of the duration, while the returned handle reaches the same state through a weak
 * pointer. Handle calls therefore change nothing once the state is released or no longer alive.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenState.h"

namespace ty {

namespace detail {

namespace {
// Each curve maps 0 to 0 and 1 to 1, so easing changes only the pace. The halves of InOutQuad meet
// at t = 0.5, where both give 0.5; at 0.25 it gives 2 * 0.0625 = 0.125.
float Eased(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}
}  // namespace

void TweenState::Apply(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case TweenKind::Move: {
            float e = Eased(ease, t);
            // Exactly the target at the end: no drift from the interpolation.
            target->SetPosition(t >= 1.0f ? toPos : fromPos + (toPos - fromPos) * e);
            break;
        }
        case TweenKind::Rotate: {
            float e = Eased(ease, t);
            // The end value is written directly, as for moves. Add may have negated toRot, which
            // is still the same orientation.
            target->SetRotation(t >= 1.0f ? toRot : glm::slerp(fromRot, toRot, e));
            break;
        }
        case TweenKind::Shake: {
            // Ease plays no part in a shake. The end is fromPos itself, and Add relies on that
            // when it replaces a running shake.
            if (t >= 1.0f || waypoints.empty()) {
                target->SetLocalPosition(fromPos);
                break;
            }
            // Segment i runs from waypoint i-1 (zero before the first) to waypoint i.
            float x = t * static_cast<float>(waypoints.size());
            // With 10 waypoints and t = 0.25, x is 2.5, so i is 2 and f is 0.5: halfway from
            // waypoint 1 to waypoint 2. The min keeps i in range should the product round up to
            // the size.
            size_t i = std::min(static_cast<size_t>(x), waypoints.size() - 1);
            float f = x - static_cast<float>(i);
            glm::vec3 a = i == 0 ? glm::vec3(0.0f) : waypoints[i - 1];
            target->SetLocalPosition(fromPos + a + (waypoints[i] - a) * f);
            break;
        }
    }
}

}  // namespace detail

using detail::TweenKind;
using detail::TweenState;

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    // A callback set after the tween has ended or been killed is dropped and never runs.
    if (auto s = state_.lock(); s && s->alive) s->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
    // Used from the next Apply on. The curve is evaluated from the start value again, so a change
    // midway can make the position jump.
    if (auto s = state_.lock(); s && s->alive) s->ease = e;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto s = state_.lock();
    if (!s || !s->alive) return;
    // Cleared before Apply and the callback, so a Kill from inside the callback returns at once.
    // The module erases the entry at the end of a later Animate.
    s->alive = false;
    if (!complete || !s->TargetAlive()) return;
    s->Apply(1.0f);
    if (s->onComplete) {
        auto fn = std::move(s->onComplete);
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween.OnComplete: ") + e.what());
        } catch (...) {
            Log::Error("Tween.OnComplete: unknown exception");
        }
    }
}

bool TweenHandle::IsActive() const {
    auto s = state_.lock();
    return s && s->alive && s->TargetAlive();
}

float TweenHandle::progress() const {
    auto s = state_.lock();
    // A zero duration reads as finished, which also keeps zero out of the division below.
    if (!s || !s->alive || s->duration <= 0.0) return 1.0f;
    return static_cast<float>(std::min(1.0, s->elapsed / s->duration));
}

// ---------------------------------------------------------------- factories

namespace {

TweenHandle Start(std::shared_ptr<TweenState> s) {
    TweenModule* m = TweenModule::Current();
    if (!m) {
        Log::Error("Tween: no tween module is running");
        return {};
    }
    return TweenHandle(m->Add(std::move(s)));
}

std::shared_ptr<TweenState> NewState(TweenKind kind, Transform& t, float duration) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->target = &t;
    // The raw target pointer cannot tell whether the transform still exists; TargetAlive asks this
    // handle instead.
    s->life = t.handle();
    // Negative, infinite and NaN durations become 0, which the module treats as finished in its
    // next pass.
    s->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    return s;
}

}  // namespace

TweenHandle Tween::Move(Transform& t, const glm::vec3& worldTarget, float duration) {
    auto s = NewState(TweenKind::Move, t, duration);
    s->toPos = worldTarget;
    return Start(std::move(s));  // the module kills the old move before taking the start
}

TweenHandle Tween::Rotate(Transform& t, const glm::quat& worldTarget, float duration) {
    auto s = NewState(TweenKind::Rotate, t, duration);
    s->toRot = glm::normalize(worldTarget);
    return Start(std::move(s));
}

TweenHandle Tween::Rotate(Transform& t, const glm::vec3& worldEulerDegrees, float duration) {
    return Rotate(t, QuatFromEuler(worldEulerDegrees), duration);
}

TweenHandle Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato,
                                 float randomness, bool fadeOut) {
    auto s = NewState(TweenKind::Shake, t, duration);
    // 10 per second over 0.5 s gives 5 segments; over 0.1 s it gives 1, raised to 2. The minimum
    // leaves one real offset before the closing zero and keeps segments - 1 above zero for the
    // fade.
    int segments = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * s->duration)));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    // Each direction reverses the last, turned by up to `randomness` degrees about a random axis.
    auto randomUnit = [] {
        for (;;) {
            glm::vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                        Random::Range(-1.0f, 1.0f));
            float l = glm::length(v);
            // Keeping only points inside the unit ball makes the directions uniform, where the
            // whole cube would favour its corners. Very short vectors are refused because they are
            // divided by their length.
            if (l > 1e-3f && l <= 1.0f) return v / l;
        }
    };
    glm::vec3 dir = randomUnit();
    s->waypoints.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments - 1; ++i) {
        if (i > 0) {
            glm::vec3 axis = randomUnit();
            float angle = glm::radians(Random::Range(-randomness, randomness));
            // With randomness 0 the angle is 0, and the shake goes back and forth along one line.
            dir = glm::normalize(glm::angleAxis(angle, axis) * -dir);
        }
        // With 5 segments the fades are 1, 0.75, 0.5 and 0.25; the zero waypoint after the loop
        // completes the run.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments - 1) : 1.0f;
        s->waypoints.push_back(dir * strength * fade);
    }
    s->waypoints.push_back(glm::vec3(0.0f));
    return Start(std::move(s));
}

int Tween::KillAll(Transform& t) {
    TweenModule* m = TweenModule::Current();
    return m ? m->KillAll(t) : 0;
}

int Tween::ActiveCount() {
    TweenModule* m = TweenModule::Current();
    return m ? m->activeCount() : 0;
}

}  // namespace ty
