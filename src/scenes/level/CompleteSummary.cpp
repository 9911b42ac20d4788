/*
 * Fills in the win screen once per level. Update notes when the level is first seen complete,
 * waits for the panel to be on screen, then writes payout, time and stars from the controller's
 * count of failures and stores the stars if they beat the saved ones.
 */
#include "scenes/level/CompleteSummary.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "level_play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"
#include "scenes/ui/Palette.h"

std::string CompleteSummary::TimeText(float seconds) {
    // Whole seconds, rounded down and never below 0: 125.9 gives "2:05".
    const int s = static_cast<int>(std::floor(std::max(0.0f, seconds)));
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

std::string CompleteSummary::PayoutText(int livesLost) {
    // Two lives lost read "Reward 1000 - 100 x 2 lives lost = 800".
    const int paid = 1000 - 100 * livesLost;
    std::string t = "Reward 1000";
    if (livesLost <= 0) return t.append(", no life lost");
    t.append(" - 100 x ").append(std::to_string(livesLost)).append(livesLost == 1 ? " life lost" : " lives lost");
    return t.append(" = ").append(std::to_string(paid));
}

void CompleteSummary::Start() { startedAt_ = ty::Time::time(); }

void CompleteSummary::Update() {
    GameManager* gm = GameManager::Instance.TryGet();
    if (!gm) return;
    // Below 0 means not won yet. Taken at the win, so the delay until the panel opens is not
    // counted.
    if (GameManager::IsLevelComplete && wonAfter_ < 0.0f) wonAfter_ = ty::Time::time() - startedAt_;
    if (shown_ || !gm->levelCompletePanel->activeInHierarchy()) return;
    shown_ = true;
    const int lost = gm->timesFailed;
    if (ty::Text* p = payout.TryGet()) p->text = PayoutText(lost);
    if (ty::Text* t = time.TryGet()) t->text = "Time " + TimeText(std::max(0.0f, wonAfter_));
    const int won = keys::StarsFor(lost);
    for (int i = 0; i < 3; ++i)
        if (ty::Text* s = stars[static_cast<size_t>(i)].TryGet())
            s->color = i < won ? scenes::ui::color::kAccent : glm::vec4(1.0f, 1.0f, 1.0f, 0.18f);
    const auto key = keys::StarsKey(gm->currentLevelNumber);
    // A later, worse win leaves the stored best alone.
    if (won > keys::Read(key)) {
        keys::Write(key, won);
        ty::PlayerPrefs::Save();
    }
}

TY_REFLECT(CompleteSummary) {
    r.Field("payout", &CompleteSummary::payout);
    r.Field("time", &CompleteSummary::time);
}
