// The video network: one readiness for every placement, one video on screen at a time.
#include "platform/services/ads/VideoAds.h"

#include "platform/services/ads/AdSimCore.h"

namespace ty::ads {

using detail::Core;
using detail::Delivery;
using detail::Network;

namespace {

using Lock = std::lock_guard<std::mutex>;

// Auto mode: after the latency the network has a video (with the fill roll) or tries again.
void FetchVideo(Core& core) {
    const uint64_t gen = ++core.video.readyGen;
    core.ScheduleAnswer([gen](bool filled) -> std::optional<Delivery> {
        Core& c = Core::Get();
        if (c.video.readyGen != gen || c.video.showing) return std::nullopt;
        if (filled) c.video.ready = true;
        else FetchVideo(c);
        return Delivery{};
    });
}

Delivery Result(std::function<void(ShowResult)> cb, ShowResult r) {
    return {Network::Video, [cb = std::move(cb), r] { if (cb) cb(r); }};
}

std::optional<Delivery> EndVideo(Core& core, uint64_t gen, ShowResult r) {
    detail::VideoState& v = core.video;
    if (!v.showing || v.showGen != gen) return std::nullopt;
    v.showing = false;
    auto cb = std::move(v.result);
    v.result = nullptr;
    FetchVideo(core);  // the next video, after the latency (nothing in manual mode)
    return Result(std::move(cb), r);
}

}  // namespace

void detail::TapSkipVideo() {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    if (!core.video.showing) return;
    core.Schedule(core.now, [gen = core.video.showGen] { return EndVideo(Core::Get(), gen, ShowResult::Skipped); });
}

std::string ResultName(ShowResult r) {
    switch (r) {
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
        case ShowResult::Failed: break;
    }
    return "Failed";
}

bool VideoAds::isInitialized() {
    Lock lock(Core::Get().mutex);
    return Core::Get().video.initialized;
}

void VideoAds::Initialize(const std::string& gameId, bool testMode) {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    if (core.video.initialized) return;
    core.video.initialized = true;
    core.video.gameId = gameId;
    core.video.testMode = testMode;
    if (!core.video.ready) FetchVideo(core);
}

bool VideoAds::IsReady() { return IsReady(kDefaultPlacement); }

bool VideoAds::IsReady(const std::string&) {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    return core.video.initialized && core.video.ready && !core.video.showing;
}

void VideoAds::Show() { Show(kDefaultPlacement, nullptr); }

void VideoAds::Show(const std::string& placementId, std::function<void(ShowResult)> result) {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    detail::VideoState& v = core.video;
    if (!v.initialized || !v.ready || v.showing) {
        // Refused at once in every mode; the result still comes from the network's thread.
        core.Schedule(core.now, [cb = std::move(result)] { return Result(cb, ShowResult::Failed); });
        return;
    }
    v.ready = false;
    ++v.readyGen;
    v.showing = true;
    v.placement = placementId;
    v.result = std::move(result);
    v.shownAt = core.now;
    const uint64_t gen = ++v.showGen;
    if (!core.manual)
        core.Schedule(core.now + detail::kVideoLength,
                      [gen] { return EndVideo(Core::Get(), gen, ShowResult::Finished); });
}

void AdSimulation::SetVideoReady(bool ready) {
    Core& core = Core::Get();
    Lock lock(core.mutex);
    core.video.ready = ready;
    ++core.video.readyGen;  // an automatic answer in flight no longer counts
}

bool AdSimulation::FinishVideo(ShowResult result) {
    Core& core = Core::Get();
    return core.Fire([&core, result] { return EndVideo(core, core.video.showGen, result); });
}

}  // namespace ty::ads
