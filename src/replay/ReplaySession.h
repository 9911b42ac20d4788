#pragma once
// What lives across level-scene loads for replays: the last attempt played (the REPLAY button of
// the complete and fail screens plays it), the replay waiting for the next level-scene load, how
// the last replay ended, and where the best attempts are kept. Main thread only.
//
// A replay is a viewing: the level scene is loaded again with the pending attempt; its frames and
// inputs are fed in place of the live ones (AttemptPlayer), the level controller's outcome
// handling is suppressed (no coins, unlocks, lost lives, analytics or ads), and at its end the
// screen the player came from is shown again.
#include <optional>
#include <string>

#include "replay/Attempt.h"

namespace replay {

struct ReplayResult {
    bool finished = false;  // the replay ran to its end
    bool matched = false;   // same outcome and lives lost, every pose where it was recorded
    Attempt replayed;       // outcome, lives lost and time as replayed
    float maxDeviation = 0.0f;  // metres, truck position against the recorded poses
    glm::vec3 finalPosition{0.0f};
};

class Session {
public:
    // The attempt the REPLAY button plays (the one just won or failed).
    static const Attempt& last();
    static void SetLast(const Attempt& a);

    // Held for the next level-scene load, which then plays it.
    static void SetPending(const Attempt& a, bool quitWhenDone = false);
    static std::optional<Attempt> TakePending();
    static bool quitWhenDone();

    static void SetResult(const ReplayResult& r);
    static const std::optional<ReplayResult>& result();

    // The playback speed (1 or 2), kept between replays.
    static int speed();
    static void SetSpeed(int s);

    // Best won attempt of a level: <data dir>/replays/level-NN.tyreplay (NN: the level as shown).
    static std::string BestFile(int level);
    static std::string LastFile();
    // Keeps `a` as the level's best when it beats the kept one (a damaged kept file is replaced,
    // with a warning). True when it was written.
    static bool OfferBest(const Attempt& a);
    // The kept best of a level; nullopt (with one warning for a file that cannot be used) if none.
    static std::optional<Attempt> LoadBest(int level);

    static void Reset();  // tests
};

}  // namespace replay
