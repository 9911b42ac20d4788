/*
 * Remembers when admitted requests were sent, plus one cutoff that only ever moves later.
 */
#include "platform/services/FetchThrottle.h"

namespace ty::remote {

bool FetchThrottle::Admit(TimePoint now, TimePoint& until) {
    if (now < until_) {
        until = until_;
        return false;
    }
    while (!sent_.empty() && sent_.front() + window_ <= now) sent_.pop_front();
    // Five sends at 0-4 s with a 60 s window: a sixth at 10 s is refused until 60 s.
    if (static_cast<int>(sent_.size()) >= maxFetches_) {
        ThrottleUntil(sent_.front() + window_);
        until = until_;
        return false;
    }
    sent_.push_back(now);
    return true;
}

void FetchThrottle::ThrottleUntil(TimePoint until) {
    if (until > until_) until_ = until;
}

}  // namespace ty::remote
