/*
 * Turns contacts with colliders tagged as the finish into a win and a pad colour. An entry wins
 * only while the current LevelRun counts contacts: it marks the run won first, then paints the pad
 * and starts GameManager's completion. Staying and leaving only repaint, whatever the state of the
 * run.
 */
#include "level_objects/PlayerTrigger.h"

#include "level_play/GameManager.h"
#include "level_play/LevelRun.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace {

constexpr const char* kFinishTag = "FinishPoint";

// The pad's look is its own renderer's; a trigger volume hung below the pad finds it on its parent.
ty::MeshRenderer* PadRenderer(ty::Collider& pad) {
    // The search goes no further than the direct parent; a pad with no renderer in either place is
    // left unpainted.
    if (auto* r = pad.gameObject().GetComponent<ty::MeshRenderer>()) return r;
    if (ty::Transform* parent = pad.transform().parent())
        return parent->gameObject().GetComponent<ty::MeshRenderer>();
    return nullptr;
}

void SetPadTexture(ty::Collider& pad, const ty::TexturePtr& texture) {
    if (auto* r = PadRenderer(pad)) r->material().SetMainTexture(texture);
}

}  // namespace

void PlayerTrigger::OnTriggerEnter(ty::Collider& other) {
    if (!other.CompareTag(kFinishTag)) return;
    LevelRun& run = LevelRun::current();
    // An entry that does not count skips the yellow too, though OnTriggerStay can still turn the
    // pad green.
    if (!run.CountsContacts()) return;
    run.Win();
    SetPadTexture(other, GameManager::Instance->yellowTexture);
    GameManager::Instance->LevelComplete();
    ty::Log::Info("Level Complete");
}

void PlayerTrigger::OnTriggerStay(ty::Collider& other) {
    if (!other.CompareTag(kFinishTag)) return;
    SetPadTexture(other, GameManager::Instance->greenTexture);
    ty::Log::Info("player is in trigger stay mode");
}

void PlayerTrigger::OnTriggerExit(ty::Collider& other) {
    if (!other.CompareTag(kFinishTag)) return;
    SetPadTexture(other, GameManager::Instance->whiteTexture);
    ty::Log::Info("player is in trigger Exit mode");
}

TY_REFLECT(PlayerTrigger) { (void)r; }
