/*
 * Plays a keyframed knock on top of a captured rest pose. Awake stores that pose, OnEnable rewinds
 * the clock and shows the first keyframe, and Update advances the clock and passes Sample's
 * offsets to Apply until the duration is reached. Apply starts from the stored rest pose each
 * time, so offsets do not accumulate across frames or replays.
 */
#include "level_objects/FailZoneAnimation.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

std::vector<FailZoneAnimation::Keyframe> FailZoneAnimation::DefaultKnock() {
    return {
        {0.00f, {0.0f, 0.00f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {0.12f, {0.0f, 0.10f, 0.15f}, {28.0f, 0.0f, 6.0f}},
        {0.30f, {0.0f, 0.04f, 0.10f}, {-12.0f, 0.0f, -4.0f}},
        {0.48f, {0.0f, 0.00f, 0.05f}, {6.0f, 0.0f, 2.0f}},
        {0.65f, {0.0f, 0.00f, 0.00f}, {0.0f, 0.0f, 0.0f}},
    };
}

float FailZoneAnimation::duration() const { return keyframes.empty() ? 0.0f : keyframes.back().time; }

FailZoneAnimation::Keyframe FailZoneAnimation::Sample(float t) const {
    if (keyframes.empty()) return {};
    if (t <= keyframes.front().time) return keyframes.front();
    // Keyframes must be in ascending time order. With the default knock, t = 0.06 falls halfway to
    // the 0.12 key, so u = 0.5 and the euler offset is (14, 0, 3).
    for (size_t i = 1; i < keyframes.size(); ++i) {
        const Keyframe& a = keyframes[i - 1];
        const Keyframe& b = keyframes[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            return {t, glm::mix(a.position, b.position, u), glm::mix(a.euler, b.euler, u)};
        }
    }
    return keyframes.back();
}

void FailZoneAnimation::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void FailZoneAnimation::OnEnable() {
    playing_ = true;
    elapsed_ = 0.0f;
    Apply(Sample(0.0f));
}

void FailZoneAnimation::Update() {
    if (!playing_) return;
    elapsed_ += ty::Time::deltaTime();
    if (elapsed_ >= duration()) {
        playing_ = false;
        Apply(holdLastPose ? Sample(duration()) : Keyframe{});
        return;
    }
    Apply(Sample(elapsed_));
}

void FailZoneAnimation::Apply(const Keyframe& k) {
    // The rest rotation turns the offset into the object's own axes.
    transform().SetLocalPosition(restPosition_ + restRotation_ * k.position);
    transform().SetLocalRotation(restRotation_ * ty::QuatFromEuler(k.euler));
}

TY_REFLECT(FailZoneAnimation) {
    r.Field("holdLastPose", &FailZoneAnimation::holdLastPose);
    r.Field("playing", &FailZoneAnimation::playing_);
    r.Field("elapsed", &FailZoneAnimation::elapsed_);
}
