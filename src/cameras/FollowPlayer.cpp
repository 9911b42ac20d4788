/*
 * Update puts the pivot on the chosen truck without roll, and LateUpdate then turns it towards the
 * truck's heading. Start picks the truck by GameManager's current index, so GameManager::Instance
 * must be set by then and allTrucks must reach past that index.
 */
#include "cameras/FollowPlayer.h"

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
    // offset goes in by reference and comes back limited: with the default low and high, a pitch
    // of 45 is held at 30.
    playerRotation = cameras::TurnPivotTowardsTruck(transform(), *player, offset, low, high, damping,
                                                    ty::Time::smoothDeltaTime());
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
