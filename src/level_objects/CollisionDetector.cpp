/*
 * Turns a player's touch on a fail zone into a lost life. The zone filters the contact, then
 * LevelRun decides whether it counts and keeps the tally, and GameManager shows the result. The
 * zone's own flag limits it to one life.
 */
#include "level_objects/CollisionDetector.h"

#include "level_objects/FailZoneAnimation.h"
#include "level_play/GameManager.h"
#include "level_play/LevelRun.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"

void CollisionDetector::Awake() { isCollided = false; }

void CollisionDetector::OnCollisionEnter(const ty::Collision& contact) {
    if (!contact.gameObject.CompareTag("Player") || isCollided || collision != CollisionType::LevelFail)
        return;
    // No life is lost once the level is won, failed or held.
    LevelRun& run = LevelRun::current();
    // Checked before the zone is marked spent, so an uncounted touch leaves it able to cost a life
    // later.
    if (!run.CountsContacts()) return;

    GameManager& gm = *GameManager::Instance;
    const int lost = run.LoseLife();
    gm.ShowMessageBox(lost == 2 ? "Drive Carefully, this is your last chance" : "Be carefull!");
    if (auto* animation = gameObject().GetComponent<FailZoneAnimation>()) animation->SetEnabled(true);
    isCollided = true;
    // The tally starts at 1 and the icons at 0: the second life lost hides icon 1.
    gm.lifeCoutnTruck[static_cast<size_t>(lost - 1)]->SetActive(false);
    if (run.failed()) {
        gm.LevelFail();
        ty::Log::Info("Level fail");
    }
}

TY_REFLECT(CollisionDetector) {
    r.Field("collision", &CollisionDetector::collision);
    r.Field("isCollided", &CollisionDetector::isCollided);
}
