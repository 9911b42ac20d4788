// The frame-loop side of the simulated networks and the scenario handles on them.
#include "platform/services/ads/AdSimulation.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/window/AppFocus.h"
#include "platform/input/Input.h"
#include "platform/services/ads/AdOverlay.h"
#include "platform/services/ads/AdSimCore.h"

namespace ty::ads {

using detail::Core;
using detail::Visual;
using detail::VisualKind;

namespace {

using Lock = std::lock_guard<std::mutex>;

// Every placement other than the default one counts as rewarded.
bool RewardedVideo(const detail::VideoState& v) { return v.placement != VideoAds::kDefaultPlacement; }

// Lock held.
bool AnyInterstitial(const Core& core) {
    for (const auto& s : core.interstitials)
        if (s->showing) return true;
    for (const auto& w : core.social)
        if (auto s = w.lock(); s && s->showing) return true;
    // A running video counts either here or in AnyRewarded, never in both, depending on its
    // placement.
    return core.video.showing && !RewardedVideo(core.video);
}

bool AnyRewarded(const Core& core) {
    for (const auto& s : core.rewardeds)
        if (s->showing) return true;
    return core.video.showing && RewardedVideo(core.video);
}

// Blocks the game's keys and pauses its sound while something covers it.
void Cover(bool covered) {
    Input::SetGameInputBlocked(covered);
    AudioListener::hold = covered;
}

}  // namespace

// Copies what the overlay needs while holding the lock, so that objects can be built and changed
// after it is released.
std::vector<Visual> detail::SnapshotVisuals() {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    std::vector<Visual> out;
    // The returned reference points into `out` and is good only until the next add, so callers set
    // their extra field right away.
    auto add = [&](VisualKind kind, uint64_t serial, uint64_t show, double shownAt) -> Visual& {
        Visual& v = out.emplace_back();
        v.kind = kind;
        v.key = {serial, show};
        v.elapsed = core.now - shownAt;
        return v;
    };
    for (const auto& s : core.banners)
        if (s->visible && s->loaded) {
            // The show number stays 0, so a banner keeps its object when it is moved or loaded
            // again. Its elapsed time has no meaning, as views have no timing.
            Visual& v = add(VisualKind::Banner, s->serial, 0, 0);
            v.position = s->position;
            v.size = s->size;
        }
    for (const auto& w : core.social) {
        // The list holds weak pointers; an entry whose state is gone is passed over.
        auto s = w.lock();
        if (!s) continue;
        // The load generation serves as the show number here, so a social view loaded again gets a
        // new object.
        if (s->hasView && s->loaded)
            add(s->slot == SocialSlot::Rect ? VisualKind::SocialRect : VisualKind::SocialBanner, s->serial, s->gen, 0);
        if (s->showing) add(VisualKind::SocialInterstitial, s->serial, s->showGen, s->shownAt).social = s;
    }
    for (const auto& s : core.interstitials)
        if (s->showing) add(VisualKind::Interstitial, s->serial, s->showGen, s->shownAt).primary = s;
    for (const auto& s : core.rewardeds)
        if (s->showing) add(VisualKind::Rewarded, s->serial, s->showGen, s->shownAt).paid = s->earned;
    // There is one video state without a serial, so successive videos differ only by their show
    // number.
    if (core.video.showing)
        add(VisualKind::Video, 0, core.video.showGen, core.video.shownAt).rewarded = RewardedVideo(core.video);
    return out;
}

// --- the module ---

struct AdsModule::Impl {
    detail::AdOverlay overlay;
    bool swallowFrame = false;  // the back key closed an ad: the game does not see it this frame
};

AdsModule::AdsModule() : impl_(std::make_unique<Impl>()) {}

// Without this, a module destroyed while an ad is up would leave the game's input blocked and its
// sound held.
AdsModule::~AdsModule() { Cover(false); }

void AdsModule::PollInput() {
    Core& core = Core::Get();
    // The networks' clock stands while the window is out of focus: no ad counts down, pays or
    // closes itself unseen, as a phone's ad activity stops in the background.
    if (AppFocus::hasFocus()) {
        Lock lock(core.mutex);
        core.now += static_cast<double>(Time::unscaledDeltaTime());
    }
    core.DeliverDue();
    impl_->swallowFrame = false;
    Sync();
    // Keyboard and pad players close an interstitial or skip a video with the back key, once its
    // button shows, as the phone's back button does; and the button, the one control in front of
    // the game, has the focus, so Enter and A press it too. The key goes no further this frame.
    if (Input::gameInputBlocked() && (Input::BackPressedEvenIfBlocked() || Input::ConfirmPressedEvenIfBlocked()) &&
        impl_->overlay.PressBack()) {
        impl_->swallowFrame = true;
        Sync();
    }
}

// After the game's updates: what it showed this frame is on screen before the frame is drawn.
void AdsModule::UiEvents() { Sync(); }

// The overlay lives in the kept scene; nothing of it goes with a game scene.
void AdsModule::OnSceneUnloading(Scene&) {}

GameObject* AdsModule::overlay() const { return impl_->overlay.root(); }

void AdsModule::Sync() {
    const std::vector<Visual> visuals = detail::SnapshotVisuals();
    impl_->overlay.Sync(visuals);
    Cover(impl_->swallowFrame ||
          std::any_of(visuals.begin(), visuals.end(), [](const Visual& v) { return v.fullScreen(); }));
}

// --- configuration and queries ---

void AdSimulation::ConfigureFromSettings(uint64_t seed) {
    // Settings are read, and a bad mode reported, before the lock is taken.
    std::string mode = Settings::Has("ads") ? Settings::GetString("ads") : "auto";
    if (mode != "auto" && mode != "manual") {
        Log::Warning("ads: unknown mode '" + mode + "' (auto or manual); using auto");
        mode = "auto";
    }
    const int latencyMs = Settings::Has("ads_latency_ms") ? Settings::GetInt("ads_latency_ms") : 300;
    const float fill = Settings::Has("ads_fill") ? Settings::GetFloat("ads_fill") : 1.0f;
    Core& core = Core::Get();
    Lock lock(core.mutex);
    core.manual = mode == "manual";
    // Milliseconds become seconds, so 300 gives 0.3. A negative setting becomes 0, and the answer
    // then goes out with the next DeliverDue that follows the request.
    core.latency = std::max(0, latencyMs) / 1000.0;
    // A setting of 1.5 acts as 1, where every load fills, and one below 0 acts as 0, where none
    // does.
    core.fill = std::clamp(static_cast<double>(fill), 0.0, 1.0);
    core.rng.seed(seed);
}

bool AdSimulation::manual() {
    Lock lock(Core::Get().mutex);
    return Core::Get().manual;
}

bool AdSimulation::InterstitialShown() {
    Lock lock(Core::Get().mutex);
    return AnyInterstitial(Core::Get());
}

bool AdSimulation::RewardedShown() {
    Lock lock(Core::Get().mutex);
    return AnyRewarded(Core::Get());
}

bool AdSimulation::FullScreenShown() {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    // Both checks share one lock, so the answer describes a single moment. Calling the two public
    // queries here would lock the mutex twice.
    return AnyInterstitial(core) || AnyRewarded(core);
}

void AdSimulation::Reset() {
    {
        Core& core = Core::Get();
        Lock lock(core.mutex);
        core.Clear();
    }
    // Lifts the block at once instead of waiting for a Sync. The overlay's panels stay until the
    // next Sync finds them missing from the snapshot.
    Cover(false);
}

}  // namespace ty::ads
