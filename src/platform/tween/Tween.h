#pragma once
// Scripted movements of a transform over a duration of scaled game time, run by the
// TweenModule in the frame's tween phase (after Update and the timers, before LateUpdate).
//
// - A tween starts from the value its transform has when the tween is created, advances by each
//   frame's scaled time (so the paused scale 0.001 slows it a thousandfold) and ends exactly on
//   its target, without snapping to whole units.
// - Completion callbacks run in that phase on the main thread, in the order the tweens end; an
//   exception thrown by one is logged and the others still run.
// - A duration of 0 (or less) jumps to the target in the next tween pass and calls back there.
// - A tween dies silently (no callback) when its transform's object is freed, or when Kill()
//   is called.
// - A new move of a transform that is already moving kills the old move first (its callback
//   never runs); the same holds for rotations and for shakes. A replaced shake first puts the
//   transform back where it started shaking.
// Moves and rotations work on the world pose, shakes on the local position.
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"

namespace ty {

namespace detail {
struct TweenState;
}

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> s) : state_(std::move(s)) {}

    // Replaces the completion callback; returns *this for chaining.
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& SetEase(Ease e);
    // Stops it where it is (no callback). With complete = true it jumps to the end and calls
    // back at once instead.
    void Kill(bool complete = false);
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Fraction of the duration elapsed, 0..1 (1 when finished or dead).
    float progress() const;

private:
    std::weak_ptr<detail::TweenState> state_;
};

class Tween {
public:
    static TweenHandle Move(Transform& t, const glm::vec3& worldTarget, float duration);
    // Turns the shortest way to the target rotation (world).
    static TweenHandle Rotate(Transform& t, const glm::quat& worldTarget, float duration);
    static TweenHandle Rotate(Transform& t, const glm::vec3& worldEulerDegrees, float duration);
    // Shakes the local position: `vibrato` direction changes per second (at least two in all),
    // each offset up to `strength` units; `randomness` (0..180 degrees) is how far each new
    // direction may stray from the reverse of the last; fadeOut shrinks the offsets to zero
    // towards the end. Ends back at the starting position. Directions come from ty::Random.
    static TweenHandle ShakePosition(Transform& t, float duration, float strength = 1.0f,
                                     int vibrato = 10, float randomness = 90.0f,
                                     bool fadeOut = true);
    // Kills every tween of t (no callbacks); returns how many.
    static int KillAll(Transform& t);
    static int ActiveCount();
};

}  // namespace ty
