/*
 * Answers taps on a locked level with a shake and a message. Update keeps the catcher active
 * exactly while the level button is not interactable; OnLockedTap resets shakeAge_, and Update
 * then plays the shake from that age until kShakeSeconds.
 */
#include "frontend/LockedLevelTap.h"

#include <cmath>
#include <string>

#include "frontend/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

std::string LockedLevelTap::MessageFor(int levelIndex) {
    return "Finish level " + std::to_string(levelIndex) + " to open level " + std::to_string(levelIndex + 1);
}

// The resting place must be read before Update first runs, because Update writes rest_ back into
// the position.
void LockedLevelTap::Start() { rest_ = ty::RectTransform::Of(gameObject()).anchoredPosition; }

void LockedLevelTap::OnLockedTap() {
    // Age zero starts the shake, or restarts one that is still running.
    shakeAge_ = 0.0f;
    if (MainMenu::instance) MainMenu::instance->ShowMessage(MessageFor(levelIndex));
}

void LockedLevelTap::Update() {
    ty::Button* level = levelButton.TryGet();
    ty::Button* c = catcher.TryGet();
    if (level && c) {
        const bool locked = !level->interactable();
        if (c->gameObject().activeSelf() != locked) c->gameObject().SetActive(locked);
    }
    auto& rt = ty::RectTransform::Of(gameObject());
    if (!shaking()) {
        // Written on every idle frame, so moving this object elsewhere after Start has no effect
        // unless rest_ changes too.
        rt.anchoredPosition = rest_;
        return;
    }
    const float f = shakeAge_ / kShakeSeconds;
    // Four full swings whose width shrinks from 10 to 0: a sixteenth of the way in, the offset is
    // 10 * 0.9375, about 9.4.
    rt.anchoredPosition = rest_ + glm::vec2(10.0f * (1.0f - f) * std::sin(f * 6.2831853f * 4.0f), 0.0f);
    // Unscaled time lets the shake finish even when the game's clock is slowed or stopped.
    shakeAge_ += ty::Time::unscaledDeltaTime();
}

TY_REFLECT(LockedLevelTap) {
    r.Op("OnLockedTap", &LockedLevelTap::OnLockedTap);
    r.Field("levelIndex", &LockedLevelTap::levelIndex);
}
