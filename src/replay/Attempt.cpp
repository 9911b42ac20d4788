/*
 * Words an attempt's result for the log and ranks two attempts when the best one is chosen.
 */
#include "replay/Attempt.h"

#include <cstdio>

namespace replay {

std::string OutcomeLine(const Attempt& a) {
    const char* what = a.outcome == Outcome::Won ? "won" : a.outcome == Outcome::Failed ? "failed" : "did not finish";
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s level %d truck %d in %.1f s, %d %s lost", what, a.level + 1, a.truck + 1,
                  static_cast<double>(a.seconds), a.livesLost, a.livesLost == 1 ? "life" : "lives");
    return buf;
}

bool IsBetter(const Attempt& candidate, const Attempt& kept) {
    if (candidate.outcome != Outcome::Won) return false;
    if (kept.outcome != Outcome::Won) return true;
    // Lives come before time: 0 lost in 60 s beats 1 lost in 40 s. A full tie returns false, so
    // the kept attempt stays.
    if (candidate.livesLost != kept.livesLost) return candidate.livesLost < kept.livesLost;
    return candidate.seconds < kept.seconds;
}

}  // namespace replay
