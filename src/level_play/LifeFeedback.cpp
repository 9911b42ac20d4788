/*
 * Compares the controller's lost lives with the count from the previous frame and restarts an
 * animation for each new loss. Pops and flash are driven by ages: zero starts one, reaching the
 * duration ends it and hides its image.
 */
#include "level_play/LifeFeedback.h"

#include <algorithm>

#include "level_play/GameManager.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "progress/PrefKeys.h"

void LifeFeedback::Start() {
    // Starting from the current count keeps lives already lost from being shown again.
    seen_ = GameManager::Instance ? GameManager::Instance->timesFailed : 0;
    // Full age means finished, so nothing pops at first. Update indexes these ages by pop, so pops
    // must not grow after this.
    popAge_.assign(pops.size(), kPopSeconds);
}

void LifeFeedback::Update() {
    if (!GameManager::Instance) return;
    const int lost = GameManager::Instance->timesFailed;
    if (lost > seen_) {
        // Each life lost since the last frame restarts its own pop: going from 0 to 2 restarts
        // pops 0 and 1, with one flash and one knock for both.
        for (int k = seen_; k < lost; ++k)
            if (static_cast<size_t>(k) < popAge_.size()) popAge_[static_cast<size_t>(k)] = 0.0f;
        flashAge_ = 0.0f;
        if (ty::AudioSource* s = sound.TryGet())
            s->PlayOneShot(ty::AudioLibrary::Get("hit"), keys::Read(keys::kSound));
    }
    seen_ = lost;  // a revive gives the lives back without a show

    const float dt = ty::Time::unscaledDeltaTime();
    for (size_t k = 0; k < pops.size(); ++k) {
        ty::Image* pop = pops[k].TryGet();
        if (!pop) continue;
        float& age = popAge_[k];
        const bool on = age < kPopSeconds;
        if (pop->gameObject().activeSelf() != on) pop->gameObject().SetActive(on);
        if (!on) continue;
        // At 0.25 s f is 0.5, giving scale 1.45 and alpha 0.5.
        const float f = age / kPopSeconds;
        pop->transform().SetLocalScale(glm::vec3(1.0f + 0.9f * f, 1.0f + 0.9f * f, 1.0f));
        pop->color.a = 1.0f - f;
        age += dt;
    }
    if (ty::Image* fl = flash.TryGet()) {
        const bool on = flashAge_ < kFlashSeconds;
        if (fl->gameObject().activeSelf() != on) fl->gameObject().SetActive(on);
        if (on) {
            fl->color.a = 0.85f * (1.0f - flashAge_ / kFlashSeconds);
            flashAge_ += dt;
        }
    }
}

TY_REFLECT(LifeFeedback) {
    r.Field("pops", &LifeFeedback::pops);
    r.Field("flash", &LifeFeedback::flash);
    r.Field("sound", &LifeFeedback::sound);
}
