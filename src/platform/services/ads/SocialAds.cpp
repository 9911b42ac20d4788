// The social network's wrappers. The network answers a load on its own thread; the wrapper's
// listener takes the answer to the main thread (main-thread queue) and applies it there, unless
// the wrapper has gone or has started another load meanwhile.
#include "platform/services/ads/SocialAds.h"

#include "platform/core/Application.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/ads/AdSimCore.h"

namespace ty::ads {

using detail::Core;
using detail::Delivery;
using detail::Network;
using State = SocialBanner::State;

namespace {

using Lock = std::lock_guard<std::mutex>;

const char* SlotName(SocialSlot slot) {
    switch (slot) {
        case SocialSlot::Rect: return "Social rectangle";
        case SocialSlot::Interstitial: return "Social interstitial";
        case SocialSlot::Banner: break;
    }
    return "Social banner";
}

std::optional<Delivery> Answer(const std::shared_ptr<State>& s, uint64_t gen, bool loaded, const std::string& message) {
    if (!s || !s->alive || s->gen != gen || !s->loading) return std::nullopt;
    s->loading = false;
    return Delivery{Network::Social, [l = s->listener, gen, loaded, message] { if (l) l(gen, loaded, message); }};
}

// Registers a wrapper as its class's instance and with the network; the listener brings load
// answers to the main thread and applies them there while the wrapper and that load still stand.
template <class W>
std::shared_ptr<State> Enter(W& wrapper, Ref<W>& instance, SocialSlot slot) {
    instance = &wrapper;
    auto s = std::make_shared<State>();
    s->slot = slot;
    Ref<Component> ref(wrapper);
    std::weak_ptr<State> w = s;
    s->listener = [ref, w](uint64_t gen, bool loaded, const std::string& message) {
        MainThreadQueue::Post([ref, w, gen, loaded, message] {
            auto st = w.lock();
            if (!ref || ref->IsDestroyRequested() || !st) return;
            {
                Lock lock(Core::Get().mutex);
                if (!st->alive || st->gen != gen) return;
                st->loaded = loaded;
            }
            if (loaded) Log::Info(std::string(SlotName(st->slot)) + " loaded");
            else Log::Info(std::string(SlotName(st->slot)) + " failed to load: " + message);
        });
    };
    Core& core = Core::Get();
    Lock lock(core.mutex);
    s->serial = ++core.serial;
    core.social.push_back(s);
    return s;
}

template <class W>
void Leave(W& wrapper, Ref<W>& instance, const std::shared_ptr<State>& s) {
    if (instance.TryGet() == &wrapper) instance = nullptr;
    if (!s) return;
    Core& core = Core::Get();
    Lock lock(core.mutex);
    s->alive = false;
    s->hasView = s->loading = s->loaded = s->showing = false;
    std::erase_if(core.social, [&](const std::weak_ptr<State>& w) {
        auto p = w.lock();
        return !p || p == s;
    });
}

// Lock held: throws away what the wrapper holds and starts a load for `placementId`.
void StartLoad(const std::shared_ptr<State>& s, const std::string& placementId) {
    Core& core = Core::Get();
    s->placementId = placementId;
    s->hasView = s->slot != SocialSlot::Interstitial;
    s->loading = true;
    s->loaded = false;
    const uint64_t gen = ++s->gen;
    std::weak_ptr<State> w = s;
    if (placementId.empty()) {
        core.Schedule(core.now, [w, gen] { return Answer(w.lock(), gen, false, "Invalid placement id ''"); });
        return;
    }
    core.ScheduleAnswer([w, gen](bool filled) { return Answer(w.lock(), gen, filled, filled ? "" : detail::kNoFill); });
}

void Dispose(const std::shared_ptr<State>& s) {
    Lock lock(Core::Get().mutex);
    if (!s->hasView) return;
    s->hasView = s->loading = s->loaded = false;
    ++s->gen;
}

bool HasView(const std::shared_ptr<State>& s) {
    Lock lock(Core::Get().mutex);
    return s && s->hasView;
}

bool Shown(const std::shared_ptr<State>& s) {
    Lock lock(Core::Get().mutex);
    return s && s->hasView && s->loaded;
}

std::optional<Delivery> CloseInterstitial(const std::shared_ptr<State>& s, uint64_t gen) {
    if (!s || !s->showing || s->showGen != gen) return std::nullopt;
    s->showing = false;
    return Delivery{};
}

}  // namespace

void detail::TapCloseSocial(const std::shared_ptr<State>& s) {
    Lock lock(Core::Get().mutex);
    if (s) CloseInterstitial(s, s->showGen);
}

// --- banner ---

void SocialBanner::Awake() { s_ = Enter(*this, Instance, SocialSlot::Banner); }
void SocialBanner::OnDestroy() { Leave(*this, Instance, s_); }
void SocialBanner::LoadBanner(const std::string& placementId) {
    Lock lock(Core::Get().mutex);
    StartLoad(s_, placementId);
}
bool SocialBanner::HasBannerView() const { return HasView(s_); }
void SocialBanner::DisposeBanner() { Dispose(s_); }
bool SocialBanner::IsShownOnScreen() const { return Shown(s_); }

// --- rectangle ---

void SocialRect::Awake() { s_ = Enter(*this, Instance, SocialSlot::Rect); }
void SocialRect::OnDestroy() { Leave(*this, Instance, s_); }
void SocialRect::LoadRect(const std::string& placementId) {
    Lock lock(Core::Get().mutex);
    StartLoad(s_, placementId);
}
bool SocialRect::HasRectView() const { return HasView(s_); }
void SocialRect::DisposeRect() { Dispose(s_); }
bool SocialRect::IsShownOnScreen() const { return Shown(s_); }

// --- interstitial ---

void SocialInterstitial::Awake() { s_ = Enter(*this, Instance, SocialSlot::Interstitial); }
void SocialInterstitial::OnDestroy() { Leave(*this, Instance, s_); }
// An interstitial that has loaded, or is loading, for the same placement is kept: the game asks
// for a load right before every show, which would otherwise throw away each ready ad unseen.
void SocialInterstitial::LoadInterstitial(const std::string& placementId) {
    Lock lock(Core::Get().mutex);
    if (s_->showing) return;
    if ((s_->loaded || s_->loading) && s_->placementId == placementId) return;
    StartLoad(s_, placementId);
}
bool SocialInterstitial::IsLoaded() const {
    Lock lock(Core::Get().mutex);
    return s_->loaded;
}
void SocialInterstitial::ShowInterstitial() {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    if (!s_->loaded || s_->showing) return;
    s_->loaded = false;
    s_->showing = true;
    s_->shownAt = core.now;
    const uint64_t gen = ++s_->showGen;
    // Nothing is reported back when it closes, so headless it ends by itself in every mode.
    if (Application::isHeadless()) {
        std::weak_ptr<State> w = s_;
        core.Schedule(core.now + detail::kInterstitialLength, [w, gen] { return CloseInterstitial(w.lock(), gen); });
    }
}

// --- scripted answers ---

bool AdSimulation::FireSocial(SocialSlot slot, bool loaded) {
    Core& core = Core::Get();
    return core.Fire([&core, slot, loaded]() -> std::optional<Delivery> {
        // The newest wrapper of the slot that is loading (the registered instance in practice).
        for (auto it = core.social.rbegin(); it != core.social.rend(); ++it) {
            auto s = it->lock();
            if (s && s->slot == slot && s->loading) return Answer(s, s->gen, loaded, loaded ? "" : detail::kNoFill);
        }
        return std::nullopt;
    });
}

}  // namespace ty::ads

// Inspector tables: scenes bind the wrappers' operations and scenarios call them by name.
using ty::ads::SocialBanner;
using ty::ads::SocialInterstitial;
using ty::ads::SocialRect;

TY_REFLECT(SocialBanner) {
    r.Instance(&SocialBanner::Instance);
    r.Op("LoadBanner", &SocialBanner::LoadBanner);
    r.Op("DisposeBanner", &SocialBanner::DisposeBanner);
}

TY_REFLECT(SocialRect) {
    r.Instance(&SocialRect::Instance);
    r.Op("LoadRect", &SocialRect::LoadRect);
    r.Op("DisposeRect", &SocialRect::DisposeRect);
}

TY_REFLECT(SocialInterstitial) {
    r.Instance(&SocialInterstitial::Instance);
    r.Op("LoadInterstitial", &SocialInterstitial::LoadInterstitial);
    r.Op("ShowInterstitial", &SocialInterstitial::ShowInterstitial);
}
