/*
 * Each frame Update advances the yaw offset and sets the pivot on the truck, then LateUpdate turns
 * the pivot towards the heading plus that offset. Start takes the truck from GameManager's list,
 * so GameManager::Instance must exist before it runs.
 */
#include "cameras/LevelCompleteCam.h"

#include "cameras/PivotMotion.h"
#include "level_play/GameManager.h"
#include "platform/core/Time.h"

void LevelCompleteCam::Awake() { instance = this; }

void LevelCompleteCam::Start() {
    ty::Time::SetTimeScale(1.0f);
    GameManager& gm = *GameManager::Instance;
    player = &gm.allTrucks[static_cast<size_t>(gm.currentTruckIndex)]->transform();
}

void LevelCompleteCam::Update() {
    // Scaling by the frame time keeps the turn even at any frame rate: at 0.2 the yaw grows by 0.2
    // per second of game time.
    offset.y += rotaitonSpeed * ty::Time::deltaTime();
    cameras::PlacePivotOnTruck(transform(), *player);
}

void LevelCompleteCam::LateUpdate() {
    playerRotation = cameras::TurnPivotTowardsTruck(transform(), *player, offset, low, high, damping,
                                                    ty::Time::smoothDeltaTime());
}

TY_REFLECT(LevelCompleteCam) {
    r.Instance(&LevelCompleteCam::instance);
    r.Field("damping", &LevelCompleteCam::damping);
    r.Field("player", &LevelCompleteCam::player);
    r.Field("offset", &LevelCompleteCam::offset);
    r.Field("low", &LevelCompleteCam::low);
    r.Field("high", &LevelCompleteCam::high);
    r.Field("playerRotation", &LevelCompleteCam::playerRotation);
    r.Field("rotaitonSpeed", &LevelCompleteCam::rotaitonSpeed);
}
