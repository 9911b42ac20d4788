#include "cameras/FollowPlayer.h"

#include <cmath>

#include "cameras/PivotMotion.h"
#include "level_play/GameManager.h"
#include "platform/core/Time.h"

void FollowPlayer::Awake() { instance = this; }

// A level scene loaded from the pause or fail screen starts at the paused time scale.
void FollowPlayer::Start() {
    ty::Time::SetTimeScale(1.0f);
    player = allTrucks[static_cast<size_t>(GameManager::Instance->currentTruckIndex)];
}

void FollowPlayer::Update() { cameras::PlacePivotOnTruck(transform(), *player); }

void FollowPlayer::LateUpdate() {
    playerRotation = cameras::TurnPivotTowardsTruck(transform(), *player, offset, low, high, damping,
                                                    ty::Time::smoothDeltaTime());
    // The offset lasts one frame: Update places the pivot on the truck again. Fixed frequencies,
    // so a run is the same every time.
    if (const float a = shakeAmplitude(); a > 0.0f) {
        const float t = shakeAge_ * 60.0f;
        transform().SetPosition(transform().position() + a * glm::vec3(std::sin(t * 1.7f), std::sin(t * 2.3f + 1.0f), 0.0f));
    }
    shakeAge_ += ty::Time::unscaledDeltaTime();
}

void FollowPlayer::Shake(float metres) {
    if (metres < shakeAmplitude()) return;
    shake_ = metres;
    shakeAge_ = 0.0f;
}

float FollowPlayer::shakeAmplitude() const {
    return shakeAge_ >= kShakeSeconds ? 0.0f : shake_ * (1.0f - shakeAge_ / kShakeSeconds);
}

TY_REFLECT(FollowPlayer) {
    r.Instance(&FollowPlayer::instance);
    r.Field("damping", &FollowPlayer::damping);
    r.Field("allTrucks", &FollowPlayer::allTrucks);
    r.Field("player", &FollowPlayer::player);
    r.Field("offset", &FollowPlayer::offset);
    r.Field("low", &FollowPlayer::low);
    r.Field("high", &FollowPlayer::high);
    r.Field("playerRotation", &FollowPlayer::playerRotation);
}
