#pragma once
// The shared state of the simulated networks (internal to the ads folder).
//
// One mutex guards everything here and in the objects' State structs; it is never held while a
// network thread runs handlers, so handlers may call back into the networks. The clock is the
// unscaled frame time the AdsModule has seen. A notification is a Transition: run on the main
// thread under the lock when it is due (or when a scenario fires it), it changes the state and
// returns the Delivery that the network's thread then runs (the handlers, copied under the lock).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ads/AdSimulation.h"
#include "platform/services/ads/AdWorker.h"
#include "platform/services/ads/PrimaryAds.h"
#include "platform/services/ads/SocialAds.h"
#include "platform/services/ads/VideoAds.h"

namespace ty::ads {

struct BannerView::State {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    Handler onLoaded;
    MessageHandler onFailed;
    bool visible = true;  // a new view shows itself once loaded, as the real network's do
    bool loading = false;
    bool loaded = false;
    bool destroyed = false;
    uint64_t loadGen = 0;
    uint64_t serial = 0;
};

struct InterstitialAd::State {
    std::string adUnitId;
    Handler onLoaded, onClosed;
    MessageHandler onFailed;
    bool loading = false;
    bool loaded = false;
    bool destroyed = false;
    bool showing = false;
    bool shownSinceLoad = false;  // used up: only a new load makes it loadable again
    uint64_t loadGen = 0, showGen = 0;
    double shownAt = 0;
    uint64_t serial = 0;
};

struct RewardedAd::State {
    std::string adUnitId;
    AdRequest lastRequest;
    Handler onLoaded, onOpening, onClosed;
    MessageHandler onFailed, onFailedToShow;
    std::function<void(const Reward&)> onEarned;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    bool opened = false;
    bool earned = false;
    bool shownSinceLoad = false;  // used up: only a new load makes it loadable again
    uint64_t loadGen = 0, showGen = 0;
    double shownAt = 0;
    uint64_t serial = 0;
};

// Shared by the three social wrappers.
struct SocialBanner::State {
    SocialSlot slot = SocialSlot::Banner;
    std::string placementId;
    bool alive = true;     // the wrapper component has not been destroyed
    bool hasView = false;  // banner and rectangle: a view exists (loading or loaded)
    bool loading = false;
    bool loaded = false;
    bool showing = false;  // interstitial on screen
    uint64_t gen = 0, showGen = 0;
    double shownAt = 0;
    uint64_t serial = 0;
    // Installed by the wrapper: called on the network's thread with a load result; it brings
    // the result to the main thread itself.
    std::function<void(uint64_t gen, bool loaded, const std::string& message)> listener;
};

namespace detail {

enum class Network { Primary, Video, Social };

struct Delivery {
    Network network = Network::Primary;
    std::function<void()> job;  // empty: nothing to hand over
};
// nullopt: the notification does not apply (any more).
using Transition = std::function<std::optional<Delivery>()>;

// Seconds of each simulated full-screen ad.
inline constexpr double kCloseButtonDelay = 1.0;
inline constexpr double kInterstitialLength = 2.0;  // headless, closes itself
inline constexpr double kRewardedLength = 5.0;
inline constexpr double kVideoLength = 5.0;
inline const Reward kTestReward{"coins", 1};

struct VideoState {
    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    bool ready = false;
    uint64_t readyGen = 0;  // a readiness answer in flight is stale once this moves on
    bool showing = false;
    std::string placement;
    std::function<void(ShowResult)> result;
    uint64_t showGen = 0;
    double shownAt = 0;
};

class Core {
public:
    static Core& Get();

    std::mutex mutex;

    // Configuration (ConfigureFromSettings).
    bool manual = false;
    double latency = 0.3;
    double fill = 1.0;
    std::mt19937_64 rng{1};

    double now = 0;  // unscaled seconds the frame loop has run
    uint64_t serial = 0;

    bool mobileAdsInitialized = false;
    std::string appId;
    std::vector<std::shared_ptr<BannerView::State>> banners;  // not destroyed
    std::vector<std::shared_ptr<InterstitialAd::State>> interstitials;
    std::vector<std::shared_ptr<RewardedAd::State>> rewardeds;
    std::vector<std::weak_ptr<SocialBanner::State>> social;
    VideoState video;

    // --- with the lock held ---
    bool RollFill();
    void Schedule(double due, Transition t);
    // The network's answer to a load: after the latency with the fill roll in auto mode, never by
    // itself in manual mode. `answer(filled)` is the transition.
    void ScheduleAnswer(std::function<std::optional<Delivery>(bool filled)> answer);
    void Clear();  // everything but the workers

    // --- without the lock ---
    // Runs the transitions due now that were scheduled before this call, each delivery on its
    // network's thread, waiting for each.
    void DeliverDue();
    // Applies a transition now and delivers it; false when it does not apply.
    bool Fire(const Transition& t);
    void Hand(const Delivery& d);
    AdWorker& WorkerOf(Network n);

private:
    struct Key {
        double due;
        uint64_t seq;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    std::map<Key, Transition> schedule_;
    uint64_t seq_ = 0;
    AdWorker primary_{"ads-primary"};
    AdWorker video_{"ads-video"};
    AdWorker social_{"ads-social"};
};

// Ad-unit ids: "ca-app-pub-" digits, then "/" or "~", then digits.
bool IsWellFormedAdId(const std::string& id);
std::string InvalidUnitMessage(const std::string& id);
inline const char* kNoFill = "No fill";

// Taps on the overlay's buttons (main thread): the player closes an interstitial or skips the
// video; the notification goes out at the next frame.
void TapClosePrimary(const std::shared_ptr<InterstitialAd::State>& s);
void TapCloseSocial(const std::shared_ptr<SocialBanner::State>& s);
void TapSkipVideo();

// A handler call for a delivery, so handlers are copied under the lock.
inline Delivery Call(Network n, const Handler& h) {
    return {n, [h] { if (h) h(); }};
}
inline Delivery Call(Network n, const MessageHandler& h, std::string message) {
    return {n, [h, m = std::move(message)] { if (h) h(m); }};
}

}  // namespace detail
}  // namespace ty::ads
