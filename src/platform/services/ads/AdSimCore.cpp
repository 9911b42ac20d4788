/*
 * Runs the simulated networks' clockwork: a queue of transitions ordered by due time, then by
 * order of scheduling. Loads enter it through ScheduleAnswer, DeliverDue takes out what is due
 * each frame, and Fire applies a transition directly without the queue. Transitions run under the
 * mutex, while their deliveries go to the network's worker after it is released.
 */
#include "platform/services/ads/AdSimCore.h"

#include <cctype>

namespace ty::ads::detail {

namespace {
// Timestamps are sums of float frame steps: a load due after exactly 18 frames must not slip to
// the 19th by rounding.
constexpr double kDueSlack = 1e-6;
}  // namespace

Core& Core::Get() {
    static Core core;
    return core;
}

// A fill of 0 or 1 is settled without drawing, so it does not advance the random sequence.
bool Core::RollFill() {
    if (fill >= 1.0) return true;
    if (fill <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < fill;
}

void Core::Schedule(double due, Transition t) { schedule_.emplace(Key{due, ++seq_}, std::move(t)); }

void Core::ScheduleAnswer(std::function<std::optional<Delivery>(bool filled)> answer) {
    if (manual) return;
    const bool filled = RollFill();
    // The roll is made at the request, not when the answer falls due, so results follow the order
    // of the loads whatever the latency.
    Schedule(now + latency, [answer = std::move(answer), filled] { return answer(filled); });
}

// The sequence counter and `serial` keep counting, so a Clear made by a handler leaves
// DeliverDue's cut-off valid.
void Core::Clear() {
    manual = false;
    latency = 0.3;
    fill = 1.0;
    rng.seed(1);
    now = 0;
    mobileAdsInitialized = false;
    appId.clear();
    banners.clear();
    interstitials.clear();
    rewardeds.clear();
    social.clear();
    video = VideoState{};
    schedule_.clear();
}

AdWorker& Core::WorkerOf(Network n) {
    switch (n) {
        case Network::Video: return video_;
        case Network::Social: return social_;
        case Network::Primary: break;
    }
    return primary_;
}

void Core::Hand(const Delivery& d) {
    if (d.job) WorkerOf(d.network).Run(d.job);
}

void Core::DeliverDue() {
    std::unique_lock<std::mutex> lock(mutex);
    // What the handlers schedule for "now" waits for the next frame, so a handler that reloads
    // on every failure cannot spin a frame forever.
    const uint64_t last = seq_;
    // Each pass searches from the start, because the queue may have changed while the lock was
    // released. Keys are sorted by due time, so if the first older entry is not yet due, none
    // after it is.
    for (;;) {
        auto it = schedule_.begin();
        while (it != schedule_.end() && it->first.seq > last) ++it;
        if (it == schedule_.end() || it->first.due > now + kDueSlack) return;
        Transition t = std::move(it->second);
        // Removed before it runs, so the transition may itself change the queue.
        schedule_.erase(it);
        std::optional<Delivery> d = t();
        lock.unlock();
        if (d) Hand(*d);
        lock.lock();
    }
}

// True means that the transition applied, even if its delivery carries no job.
bool Core::Fire(const Transition& t) {
    std::optional<Delivery> d;
    {
        std::lock_guard<std::mutex> lock(mutex);
        d = t();
    }
    if (!d) return false;
    Hand(*d);
    return true;
}

// Accepts "ca-app-pub-12/34" but not "ca-app-pub-/34", as each run needs at least one digit, nor
// anything after the second run.
bool IsWellFormedAdId(const std::string& id) {
    static const std::string prefix = "ca-app-pub-";
    if (id.compare(0, prefix.size(), prefix) != 0) return false;
    size_t i = prefix.size();
    auto digits = [&] {
        const size_t start = i;
        while (i < id.size() && std::isdigit(static_cast<unsigned char>(id[i]))) ++i;
        return i > start;
    };
    if (!digits() || i >= id.size() || (id[i] != '/' && id[i] != '~')) return false;
    ++i;
    return digits() && i == id.size();
}

std::string InvalidUnitMessage(const std::string& id) { return "Invalid ad unit id '" + id + "'"; }

}  // namespace ty::ads::detail
