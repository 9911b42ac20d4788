/*
 * Times the drive and fills in the complete screen once. Start notes the game clock, and Update
 * stores the elapsed time when it first sees the run won, then waits for the complete panel to be
 * active before it writes the texts, colours the stars and records them. Both steps poll, so no
 * other class has to notify this one.
 */
#include "level_play/CompleteSummary.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "level_play/GameManager.h"
#include "level_play/LevelRun.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"

std::string CompleteSummary::TimeText(float seconds) {
    // Fractions are cut, not rounded: 125.9 gives 2:05.
    const int s = static_cast<int>(std::floor(std::max(0.0f, seconds)));
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

std::string CompleteSummary::PayoutText(int livesLost) {
    const int paid = LevelRun::Payout(livesLost);
    std::string t = "Reward " + std::to_string(LevelRun::Payout(0));
    if (livesLost <= 0) return t.append(", no life lost");
    t.append(" - ").append(std::to_string(LevelRun::kPerLifeLost)).append(" x ").append(std::to_string(livesLost)).append(livesLost == 1 ? " life lost" : " lives lost");
    return t.append(" = ").append(std::to_string(paid));
}

void CompleteSummary::Start() { startedAt_ = ty::Time::time(); }

void CompleteSummary::Update() {
    GameManager* gm = GameManager::Instance.TryGet();
    if (!gm) return;
    const LevelRun& run = LevelRun::current();
    // A negative wonAfter_ means no win seen yet, so the time is taken once and the wait before
    // the panel opens is not counted.
    if (run.won() && wonAfter_ < 0.0f) wonAfter_ = ty::Time::time() - startedAt_;
    if (shown_ || !gm->levelCompletePanel->activeInHierarchy()) return;
    shown_ = true;
    const int lost = run.livesLost();
    if (ty::Text* p = payout.TryGet()) p->text = PayoutText(lost);
    if (ty::Text* t = time.TryGet()) t->text = "Time " + TimeText(std::max(0.0f, wonAfter_));
    const int won = run.stars();
    // Two stars won colour indices 0 and 1 and leave 2 as missed.
    for (int i = 0; i < 3; ++i)
        if (ty::Text* s = stars[static_cast<size_t>(i)].TryGet())
            s->color = i < won ? wonStar : missedStar;
    run.RecordStars();
}

TY_REFLECT(CompleteSummary) {
    r.Field("payout", &CompleteSummary::payout);
    r.Field("time", &CompleteSummary::time);
}
