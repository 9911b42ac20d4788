/*
 * Reads and changes the player's progress directly in the preference store, holding no copy. Each
 * change is written before its event fires, so a listener that reads the value back gets the new
 * one.
 */
#include "progress/Progress.h"

#include <cstdint>

#include "platform/storage/PlayerPrefs.h"
#include "progress/PrefKeys.h"

namespace progress {

int Progress::CurrentLevel() { return keys::Read(keys::kCurrentLevel); }

void Progress::ChooseLevel(int level) {
    keys::Write(keys::kCurrentLevel, level);
    onLevelChosen.Invoke(level);
}

int Progress::Unlocked() { return keys::Read(keys::kUnlockedLevels); }

bool Progress::UnlockUpTo(int level) {
    // The count never goes down here: with 5 stored, a call with 3 or 5 writes nothing and
    // announces nothing.
    if (Unlocked() >= level) return false;
    keys::Write(keys::kUnlockedLevels, level);
    onUnlocksChanged.Invoke(level);
    return true;
}

void Progress::UnlockOneMore() {
    // The count is a 32-bit int: at its limit it stays there.
    const int unlocked = Unlocked();
    keys::Write(keys::kUnlockedLevels, unlocked < INT32_MAX ? unlocked + 1 : unlocked);
    ty::PlayerPrefs::Save();
    onUnlocksChanged.Invoke(Unlocked());
}

int Progress::Stars(int level) { return keys::Read(keys::StarsKey(level)); }

bool Progress::OfferStars(int level, int stars) {
    if (stars <= Stars(level)) return false;
    keys::Write(keys::StarsKey(level), stars);
    ty::PlayerPrefs::Save();
    onStarsChanged.Invoke(level, stars);
    return true;
}

}  // namespace progress
