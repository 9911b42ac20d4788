#pragma once
// Client-side fetch throttling as hosted configuration services apply it: at most `maxFetches`
// requests within a sliding `window`; the next one is refused until the oldest leaves the window.
// A server's own "slow down" (HTTP 429) extends the throttled period. Times are passed in, so the
// window can be tested without waiting.
#include <chrono>
#include <deque>

namespace ty::remote {

class FetchThrottle {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    explicit FetchThrottle(int maxFetches = 5, std::chrono::seconds window = std::chrono::seconds(60))
        : maxFetches_(maxFetches), window_(window) {}

    // True and the request is counted when one may be sent at `now`; otherwise false with
    // `until` set to the end of the throttled period (which also holds later fetches back).
    bool Admit(TimePoint now, TimePoint& until);
    // Holds every request back until `until` (a later end than the current one wins).
    void ThrottleUntil(TimePoint until);
    TimePoint throttledUntil() const { return until_; }

private:
    int maxFetches_;
    std::chrono::seconds window_;
    std::deque<TimePoint> sent_;
    TimePoint until_{};
};

}  // namespace ty::remote
