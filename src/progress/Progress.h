#pragma once
// The player's progress through the levels, with its one writer: the level the level scene plays
// next ("currentlevel"), the highest open level ("UnlockedLevels") and the best stars won on each
// level. Every write goes through the key table and announces itself, so screens subscribe here
// and never write these keys themselves. Main thread only.
#include "platform/ui/Event.h"

namespace progress {

class Progress {
public:
    // --- the level to play ---
    static int CurrentLevel();
    // Records `level` as the one the level scene plays (no explicit save).
    static void ChooseLevel(int level);
    static inline ty::Event<int> onLevelChosen;

    // --- unlocked levels ---
    static int Unlocked();
    // Raises "UnlockedLevels" to `level` when it is lower (no explicit save: the coin credit of
    // the same win saves it). True when it changed.
    static bool UnlockUpTo(int level);
    // One more level opened (the rewarded unlock), saved at once; it stays at the int's limit.
    static void UnlockOneMore();
    // The highest unlocked level index after a change.
    static inline ty::Event<int> onUnlocksChanged;

    // --- stars ---
    static int Stars(int level);
    // Keeps `stars` as the level's best when it beats the kept one, and saves. True when kept.
    static bool OfferStars(int level, int stars);
    // (level, stars) after a new best.
    static inline ty::Event<int, int> onStarsChanged;
};

}  // namespace progress
