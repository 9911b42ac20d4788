// The primary network's objects. Every call takes the simulation's lock; notifications are
// transitions (see AdSimCore.h) scheduled by the loads and shows and run by the frame loop or by
// a scenario's Fire.
#include "platform/services/ads/PrimaryAds.h"

#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/ads/AdSimCore.h"

namespace ty::ads {

using detail::Call;
using detail::Core;
using detail::Delivery;
using detail::Network;

namespace {

using Lock = std::lock_guard<std::mutex>;

// The answer to the load numbered `gen` of a banner, interstitial or rewarded ad: loaded, or
// failed with `message`. Stale (a newer load, destroyed) answers do not apply.
template <class S>
std::optional<Delivery> Answer(const std::shared_ptr<S>& s, uint64_t gen, bool loaded, const std::string& message) {
    // Scheduled answers pass `w.lock()`, which is null once the state is gone. StartLoad and
    // FireLoad each raise `loadGen`, so an answer for load 1 is dropped when load 2 has begun, and
    // `loading` lets a load be answered only once.
    if (!s || s->loadGen != gen || !s->loading) return std::nullopt;
    // RewardedAd::State has no `destroyed` member, so for rewarded ads this test is compiled out.
    if constexpr (requires { s->destroyed; })
        if (s->destroyed) return std::nullopt;
    // The state settles before the handler is handed over, so a handler that calls IsLoaded or
    // Show already sees the result.
    s->loading = false;
    s->loaded = loaded;
    if (loaded) return Call(Network::Primary, s->onLoaded);
    return Call(Network::Primary, s->onFailed, message.empty() ? detail::kNoFill : message);
}

// Starts a load: a malformed unit id fails at the next frame in every mode (the network checks
// it before asking anyone); otherwise the network answers after its latency.
template <class S>
void StartLoad(const std::shared_ptr<S>& s) {
    // The caller holds the lock: the mutex is not recursive, so taking it here would deadlock.
    Core& core = Core::Get();
    // `loaded` keeps its old value until the answer comes, so a banner already on screen stays
    // there during a reload and goes only if that reload fails.
    s->loading = true;
    if constexpr (requires { s->shownSinceLoad; }) s->shownSinceLoad = false;
    // The first load is number 1, which leaves 0 to mean "never asked"; FireLoad relies on that.
    const uint64_t gen = ++s->loadGen;
    // A weak reference, so that a pending answer does not keep the state alive.
    std::weak_ptr<S> w = s;
    if (!detail::IsWellFormedAdId(s->adUnitId)) {
        const std::string message = detail::InvalidUnitMessage(s->adUnitId);
        core.Schedule(core.now, [w, gen, message] { return Answer(w.lock(), gen, false, message); });
        return;
    }
    core.ScheduleAnswer([w, gen](bool filled) { return Answer(w.lock(), gen, filled, filled ? "" : detail::kNoFill); });
}

// Fire for a load (Loaded or Failed); a malformed id cannot be made to load. `why` says why an
// answer does not apply: one the network could not give in that state is refused.
template <class S>
bool FireLoad(const std::shared_ptr<S>& s, AdEvent e, const std::string& message, std::string* why) {
    // Shared, because the transition is held in a std::function that may be copied and its
    // captures are const: the text written inside must still reach the caller after Fire returns.
    auto reason = std::make_shared<std::string>();
    // Core::Fire takes the lock itself, so callers must not hold it. All checks sit inside the
    // transition and so see one consistent state.
    const bool applied = Core::Get().Fire([s, e, message, reason]() -> std::optional<Delivery> {
        if constexpr (requires { s->destroyed; })
            if (s->destroyed) {
                *reason = "it was destroyed";
                return std::nullopt;
            }
        const bool wellFormed = detail::IsWellFormedAdId(s->adUnitId);
        // Only Loaded is refused for a malformed id; Failed goes through, as that is what the
        // network would answer.
        if (e == AdEvent::Loaded && !wellFormed) {
            *reason = "its ad unit id '" + s->adUnitId + "' is malformed, so the network cannot fill it";
            return std::nullopt;
        }
        // An empty message with a well-formed id stays empty here, and Answer turns it into the
        // no-fill text.
        const std::string text = message.empty() && !wellFormed ? detail::InvalidUnitMessage(s->adUnitId) : message;
        // A script speaks for the network: its answer settles the last load, still out or not
        // (an answer of the network's own for it no longer applies); never asked, nothing to answer.
        if (s->loadGen == 0) {
            *reason = "it was never asked to load";
            return std::nullopt;
        }
        // A shown ad is used up: the network answers nothing for it until the game loads again.
        if constexpr (requires { s->shownSinceLoad; })
            if (s->shownSinceLoad) {
                *reason = "it was shown since its last load and the game has not asked it to load again";
                return std::nullopt;
            }
        // Makes the checks in Answer pass even when the last load is already settled. With load 3
        // still out, the number moves to 4, this answer carries 4 and applies, and the scheduled
        // one carrying 3 is dropped.
        s->loading = true;
        return Answer(s, ++s->loadGen, e == AdEvent::Loaded, text);
    });
    // `why` is left untouched when the answer applied.
    if (!applied && why) *why = *reason;
    return applied;
}

// Handlers are read by the frame loop under the lock, so they are stored under it.
template <class F>
void Store(F& slot, F h) {
    Lock lock(Core::Get().mutex);
    slot = std::move(h);
}

// Reads guarded state, so it is called with the lock held; the callers' lock guard releases it
// when this throws.
void ThrowIfDestroyed(const InterstitialAd::State& s) {
    if (s.destroyed) throw std::logic_error("InterstitialAd: used after Destroy (" + s.adUnitId + ")");
}

std::optional<Delivery> CloseInterstitial(const std::shared_ptr<InterstitialAd::State>& s, uint64_t gen) {
    // The show number keeps an old timer off a newer show. Shown at 10 s headless, an ad is due to
    // close at 12 s; if a scenario closes it at 10.5 s and it is loaded and shown again at 11 s,
    // the timer still carries show 1, finds 2 and does nothing.
    if (!s || s->destroyed || !s->showing || s->showGen != gen) return std::nullopt;
    s->showing = false;
    return Call(Network::Primary, s->onClosed);
}

// The course of a shown rewarded ad: opening, earned, closed.
std::optional<Delivery> RewardedStep(const std::shared_ptr<RewardedAd::State>& s, uint64_t gen, AdEvent e,
                                     const std::string& message) {
    // Closed and FailedToShow clear `showing`, so whatever is still scheduled for that show no
    // longer applies: after a failure at 2 s, the reward due at 5 s is not paid.
    if (!s || !s->showing || s->showGen != gen) return std::nullopt;
    switch (e) {
        case AdEvent::Opening:
            if (s->opened) return std::nullopt;
            s->opened = true;
            return Call(Network::Primary, s->onOpening);
        case AdEvent::Earned:
            // Pays once per show. If a scenario fires Earned at 2 s, the scheduled one at 5 s is
            // dropped, while the scheduled Closed still runs.
            if (s->earned) return std::nullopt;
            s->earned = true;
            return Delivery{Network::Primary, [h = s->onEarned] { if (h) h(detail::kTestReward); }};
        case AdEvent::Closed:
            s->showing = false;
            return Call(Network::Primary, s->onClosed);
        case AdEvent::FailedToShow:
            // Ends the show without calling `onClosed`; the game hears of it through
            // `onFailedToShow` alone.
            s->showing = false;
            return Call(Network::Primary, s->onFailedToShow, message.empty() ? "The ad failed to show" : message);
        default:
            return std::nullopt;
    }
}

}  // namespace

void detail::TapClosePrimary(const std::shared_ptr<InterstitialAd::State>& s) {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    // `showing` stays true until the scheduled close runs, so a second tap before then schedules
    // another close, which finds the ad closed and does nothing. `s` must not be null.
    if (!s->showing) return;
    std::weak_ptr<InterstitialAd::State> w = s;
    core.Schedule(core.now, [w, gen = s->showGen] { return CloseInterstitial(w.lock(), gen); });
}

// --- requests ---

AdRequest::Builder& AdRequest::Builder::AddTestDevice(const std::string& id) {
    request_.testDevices.push_back(id);
    return *this;
}
AdRequest::Builder& AdRequest::Builder::AddKeyword(const std::string& word) {
    request_.keywords.push_back(word);
    return *this;
}
AdRequest::Builder& AdRequest::Builder::SetGender(Gender g) {
    request_.gender = g;
    return *this;
}
AdRequest::Builder& AdRequest::Builder::SetBirthday(int year, int month, int day) {
    request_.birthYear = year;
    request_.birthMonth = month;
    request_.birthDay = day;
    return *this;
}
AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool tag) {
    // Kept apart from the value, so that a tag of false can be told from no tag at all.
    request_.childDirectedSet = true;
    request_.childDirected = tag;
    return *this;
}
AdRequest::Builder& AdRequest::Builder::AddExtra(const std::string& key, const std::string& value) {
    request_.extras[key] = value;
    return *this;
}

// --- app ---

void MobileAds::Initialize(const std::string& id) {
    // A malformed app id is only warned about; initialization goes ahead and the id is stored as
    // given.
    if (!detail::IsWellFormedAdId(id)) Log::Warning("MobileAds: malformed app id '" + id + "'");
    Core& core = Core::Get();
    Lock lock(core.mutex);
    core.mobileAdsInitialized = true;
    core.appId = id;
}
bool MobileAds::initialized() {
    Lock lock(Core::Get().mutex);
    return Core::Get().mobileAdsInitialized;
}
std::string MobileAds::appId() {
    Lock lock(Core::Get().mutex);
    return Core::Get().appId;
}

// --- banner views ---

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
    auto s = std::make_shared<State>();
    s->adUnitId = adUnitId;
    s->size = size;
    s->position = position;
    Core& core = Core::Get();
    Lock lock(core.mutex);
    // One counter serves all kinds of ad, so serials do not collide when the overlay uses them in
    // its keys.
    s->serial = ++core.serial;
    core.banners.push_back(s);
    return std::make_shared<BannerView>(s);
}

void BannerView::OnAdLoaded(Handler h) { Store(s_->onLoaded, std::move(h)); }
void BannerView::OnAdFailedToLoad(MessageHandler h) { Store(s_->onFailed, std::move(h)); }
void BannerView::LoadAd(const AdRequest&) {
    Lock lock(Core::Get().mutex);
    // A load after Destroy is silently ignored, where an interstitial would throw.
    if (!s_->destroyed) StartLoad(s_);
}
void BannerView::Show() {
    Lock lock(Core::Get().mutex);
    // Only sets a wish: the view appears once it is also loaded, and a view hidden while loading
    // stays hidden when the answer arrives.
    s_->visible = true;
}
void BannerView::Hide() {
    Lock lock(Core::Get().mutex);
    s_->visible = false;
}
void BannerView::Destroy() {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    // A repeated Destroy does nothing here, unlike InterstitialAd's, which throws.
    if (s_->destroyed) return;
    s_->destroyed = true;
    s_->loading = false;
    s_->loaded = false;
    // Takes the view out of the overlay's snapshots; `s_` still holds the state, so the getters
    // keep working.
    std::erase(core.banners, s_);
}
void BannerView::SetPosition(AdPosition p) {
    Lock lock(Core::Get().mutex);
    s_->position = p;
}
bool BannerView::IsShownOnScreen() const {
    Lock lock(Core::Get().mutex);
    return s_->visible && s_->loaded && !s_->destroyed;
}
bool BannerView::isDestroyed() const {
    Lock lock(Core::Get().mutex);
    return s_->destroyed;
}
bool BannerView::isLoaded() const {
    Lock lock(Core::Get().mutex);
    return s_->loaded;
}
AdPosition BannerView::position() const {
    Lock lock(Core::Get().mutex);
    return s_->position;
}
// Size and unit id are set in Create before the state is shared, and are read without the lock.
AdSize BannerView::size() const { return s_->size; }
const std::string& BannerView::adUnitId() const { return s_->adUnitId; }

// --- interstitials ---

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& adUnitId) {
    auto s = std::make_shared<State>();
    s->adUnitId = adUnitId;
    Core& core = Core::Get();
    Lock lock(core.mutex);
    s->serial = ++core.serial;
    core.interstitials.push_back(s);
    return std::make_shared<InterstitialAd>(s);
}

void InterstitialAd::OnAdLoaded(Handler h) {
    // The lock comes before the check because `destroyed` is guarded by it. Store cannot be used
    // after it, as it would lock the same mutex again.
    Lock lock(Core::Get().mutex);
    ThrowIfDestroyed(*s_);
    s_->onLoaded = std::move(h);
}
void InterstitialAd::OnAdFailedToLoad(MessageHandler h) {
    Lock lock(Core::Get().mutex);
    ThrowIfDestroyed(*s_);
    s_->onFailed = std::move(h);
}
void InterstitialAd::OnAdClosed(Handler h) {
    Lock lock(Core::Get().mutex);
    ThrowIfDestroyed(*s_);
    s_->onClosed = std::move(h);
}
void InterstitialAd::LoadAd(const AdRequest&) {
    Lock lock(Core::Get().mutex);
    ThrowIfDestroyed(*s_);
    StartLoad(s_);
}
bool InterstitialAd::IsLoaded() const {
    Lock lock(Core::Get().mutex);
    ThrowIfDestroyed(*s_);
    return s_->loaded;
}
void InterstitialAd::Show() {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    ThrowIfDestroyed(*s_);
    // Showing with nothing loaded is a silent no-op; a rewarded ad reports the same case through
    // `onFailedToShow`.
    if (!s_->loaded || s_->showing) return;
    // Each load is good for one show, so IsLoaded is false from here until a new answer.
    s_->loaded = false;
    s_->showing = true;
    s_->shownSinceLoad = true;
    s_->shownAt = core.now;
    const uint64_t gen = ++s_->showGen;
    // Windowed, the player closes it (the close button comes after a second); headless it
    // closes itself after its length. Manual mode waits for a scenario's close.
    if (!core.manual && Application::isHeadless()) {
        std::weak_ptr<State> w = s_;
        core.Schedule(core.now + detail::kInterstitialLength, [w, gen] { return CloseInterstitial(w.lock(), gen); });
    }
}
void InterstitialAd::Destroy() {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    ThrowIfDestroyed(*s_);
    s_->destroyed = true;
    s_->loading = false;
    s_->loaded = false;
    // Destroying an ad on screen takes it down without calling `onClosed`, and a close already
    // scheduled is refused because of `destroyed`.
    s_->showing = false;
    std::erase(core.interstitials, s_);
}
const std::string& InterstitialAd::adUnitId() const {
    Lock lock(Core::Get().mutex);
    ThrowIfDestroyed(*s_);
    return s_->adUnitId;
}

// --- rewarded ads ---

std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& adUnitId) {
    auto s = std::make_shared<State>();
    s->adUnitId = adUnitId;
    Core& core = Core::Get();
    Lock lock(core.mutex);
    s->serial = ++core.serial;
    core.rewardeds.push_back(s);
    return std::make_shared<RewardedAd>(s);
}

void RewardedAd::OnAdLoaded(Handler h) { Store(s_->onLoaded, std::move(h)); }
void RewardedAd::OnAdFailedToLoad(MessageHandler h) { Store(s_->onFailed, std::move(h)); }
void RewardedAd::OnAdOpening(Handler h) { Store(s_->onOpening, std::move(h)); }
void RewardedAd::OnAdFailedToShow(MessageHandler h) { Store(s_->onFailedToShow, std::move(h)); }
void RewardedAd::OnUserEarnedReward(std::function<void(const Reward&)> h) {
    Lock lock(Core::Get().mutex);
    s_->onEarned = std::move(h);
}
void RewardedAd::OnAdClosed(Handler h) { Store(s_->onClosed, std::move(h)); }
void RewardedAd::LoadAd(const AdRequest& request) {
    Lock lock(Core::Get().mutex);
    // Rewarded ads keep the request for lastRequest(); banners and interstitials ignore theirs.
    s_->lastRequest = request;
    StartLoad(s_);
}
bool RewardedAd::IsLoaded() const {
    Lock lock(Core::Get().mutex);
    return s_->loaded;
}
void RewardedAd::Show() {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    if (!s_->loaded || s_->showing) {
        // The network refuses at once, in every mode: nothing of it reaches the screen.
        const std::string message = s_->showing ? "The ad is already showing" : "The ad is not ready to be shown";
        // Captures the handler itself, not the state, so the refusal goes to the handler set at
        // the time of this call and leaves an ad already showing undisturbed.
        core.Schedule(core.now, [h = s_->onFailedToShow, message] { return Call(Network::Primary, h, message); });
        return;
    }
    s_->loaded = false;
    s_->showing = true;
    s_->shownSinceLoad = true;
    // Fresh flags let RewardedStep announce the opening and pay once more for this show.
    s_->opened = false;
    s_->earned = false;
    s_->shownAt = core.now;
    const uint64_t gen = ++s_->showGen;
    if (core.manual) return;
    std::weak_ptr<State> w = s_;
    auto step = [w, gen](AdEvent e) { return [w, gen, e] { return RewardedStep(w.lock(), gen, e, {}); }; };
    core.Schedule(core.now, step(AdEvent::Opening));
    core.Schedule(core.now + detail::kRewardedLength, step(AdEvent::Earned));
    // Due at the same time as Earned, and the schedule breaks ties by order of scheduling, so
    // these two lines must keep their order: closing first would clear `showing` and the reward
    // would be lost. Shown at 10 s, the ad opens at 10 and pays, then closes, at 15.
    core.Schedule(core.now + detail::kRewardedLength, step(AdEvent::Closed));
}
const std::string& RewardedAd::adUnitId() const { return s_->adUnitId; }
const AdRequest& RewardedAd::lastRequest() const {
    Lock lock(Core::Get().mutex);
    return s_->lastRequest;
}

// --- scripted notifications ---

bool AdSimulation::Fire(BannerView& view, AdEvent e, const std::string& message, std::string* why) {
    if (e != AdEvent::Loaded && e != AdEvent::Failed) return false;
    return FireLoad(view.state(), e, message, why);
}

bool AdSimulation::Fire(InterstitialAd& ad, AdEvent e, const std::string& message, std::string* why) {
    const auto& s = ad.state();
    if (e == AdEvent::Loaded || e == AdEvent::Failed) return FireLoad(s, e, message, why);
    if (e != AdEvent::Closed) return false;
    // The show number is read inside the transition, under the lock, so this closes whichever show
    // is current; with none on screen it returns false.
    return Core::Get().Fire([s] { return CloseInterstitial(s, s->showGen); });
}

bool AdSimulation::Fire(RewardedAd& ad, AdEvent e, const std::string& message, std::string* why) {
    const auto& s = ad.state();
    if (e == AdEvent::Loaded || e == AdEvent::Failed) return FireLoad(s, e, message, why);
    // The order of steps is not enforced: a scenario may fire Closed without Earned, to play a
    // viewer who leaves before the reward. `why` is not filled for these events.
    return Core::Get().Fire([s, e, message] { return RewardedStep(s, s->showGen, e, message); });
}

}  // namespace ty::ads
