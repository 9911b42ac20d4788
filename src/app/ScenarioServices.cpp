#include "app/ScenarioServices.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <sstream>

#include "ads/AdsManager.h"
#include "ads/Downloader.h"
#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ads/AdSimulation.h"
#include "platform/ui/Image.h"

namespace app {

namespace {

using Kind = ServiceOutcome::Kind;
namespace ads = ty::ads;

ServiceOutcome Done() { return {}; }
ServiceOutcome Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
ServiceOutcome Refused(std::string why) { return {Kind::Broken, std::move(why)}; }

bool EventOf(const std::string& name, ads::AdEvent& out) {
    static const std::pair<const char*, ads::AdEvent> kEvents[] = {
        {"loaded", ads::AdEvent::Loaded},   {"failed", ads::AdEvent::Failed},
        {"closed", ads::AdEvent::Closed},   {"opening", ads::AdEvent::Opening},
        {"failed-to-show", ads::AdEvent::FailedToShow}, {"earned", ads::AdEvent::Earned}};
    for (auto [n, e] : kEvents)
        if (name == n) {
            out = e;
            return true;
        }
    return false;
}

ServiceOutcome Primary(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    if (a.size() < 3) return Refused("ad primary expects SLOT EVENT [\"MESSAGE\"]");
    const std::string& slot = a[1].text;
    ads::AdEvent event;
    if (!EventOf(a[2].text, event))
        return Refused("unknown ad event '" + a[2].text + "' (loaded, failed, closed, opening, failed-to-show, earned)");
    const std::string message = a.size() > 3 ? a[3].text : "";
    AdsManager* manager = AdsManager::Instance.TryGet();
    if (!manager) return Failed("an AdsManager, but there is none");
    bool applied = false;
    if (slot == "banner" || slot == "rect" || slot == "rect1") {
        auto view = manager->ViewOfSlot(slot);
        if (!view) return Failed("the " + slot + " slot to have a view, but it was never created");
        applied = ads::AdSimulation::Fire(*view, event, message);
    } else if (slot == "rewarded") {
        auto ad = manager->rewarded();
        if (!ad) return Failed("a rewarded ad, but none was created");
        applied = ads::AdSimulation::Fire(*ad, event, message);
        // After a payout the on-screen ad is no longer the manager's current one.
        if (auto shown = manager->lastShownRewarded(); !applied && shown && shown != ad)
            applied = ads::AdSimulation::Fire(*shown, event, message);
    } else if (auto ad = manager->InterstitialOfSlot(slot)) {
        applied = ads::AdSimulation::Fire(*ad, event, message);
    } else if (slot == "interstitial" || slot == "splash" || slot == "loading" || slot == "complete" ||
               slot == "pause") {
        return Failed("the " + slot + " interstitial to exist, but it was never created");
    } else {
        return Refused("unknown ad slot '" + slot +
                       "' (banner, rect, rect1, interstitial, splash, loading, complete, pause, rewarded)");
    }
    if (!applied) return Failed("the " + slot + " ad to take '" + a[2].text + "', but it does not apply now");
    return Done();
}

ServiceOutcome Video(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    if (a.size() == 3 && a[1].text == "ready" && (a[2].text == "true" || a[2].text == "false")) {
        ads::AdSimulation::SetVideoReady(a[2].text == "true");
        return Done();
    }
    if (a.size() == 3 && a[1].text == "result") {
        ads::ShowResult r;
        if (a[2].text == "finished") r = ads::ShowResult::Finished;
        else if (a[2].text == "skipped") r = ads::ShowResult::Skipped;
        else if (a[2].text == "failed") r = ads::ShowResult::Failed;
        else return Refused("ad video result expects finished, skipped or failed");
        if (!ads::AdSimulation::FinishVideo(r)) return Failed("a video on screen, but there is none");
        return Done();
    }
    return Refused("ad video expects 'ready true|false' or 'result finished|skipped|failed'");
}

ServiceOutcome Social(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    if (a.size() != 3 || (a[2].text != "loaded" && a[2].text != "failed"))
        return Refused("ad social expects SLOT loaded|failed");
    ads::SocialSlot slot;
    if (a[1].text == "banner") slot = ads::SocialSlot::Banner;
    else if (a[1].text == "rect") slot = ads::SocialSlot::Rect;
    else if (a[1].text == "interstitial") slot = ads::SocialSlot::Interstitial;
    else return Refused("unknown social slot '" + a[1].text + "' (banner, rect, interstitial)");
    if (!ads::AdSimulation::FireSocial(slot, a[2].text == "loaded"))
        return Failed("the social " + a[1].text + " to be loading, but it is not");
    return Done();
}

ServiceOutcome RemoteConfigCommand(const ScenarioCommand& cmd, const std::string& scenarioDir) {
    using ty::remote::RemoteConfig;
    using ty::remote::ScriptedEnd;
    const auto& a = cmd.args;
    const std::string& what = a[0].text;
    if (what == "values" && a.size() == 2) {
        const std::filesystem::path file = std::filesystem::path(scenarioDir) / a[1].text;
        std::ifstream in(file, std::ios::binary);
        if (!in) return Refused("cannot read the remote document " + file.string());
        std::stringstream text;
        text << in.rdbuf();
        RemoteConfig::Values values;
        std::string error;
        if (!ty::remote::ParseDocument(text.str(), values, error))
            return Refused("the remote document " + file.string() + " is refused: " + error);
        RemoteConfig::ScriptValues(std::move(values));
        return Done();
    }
    if (what == "next" && a.size() >= 2) {
        const std::string& how = a[1].text;
        if (how == "throttled") {
            double seconds = 0;
            if (a.size() != 3 || !ParseFloatStrict(a[2].text, seconds) || seconds < 0)
                return Refused("remote-config next throttled expects the seconds of the throttle");
            RemoteConfig::ScriptNext(ScriptedEnd::Throttled, seconds);
            return Done();
        }
        if (a.size() == 2) {
            if (how == "success") RemoteConfig::ScriptNext(ScriptedEnd::Success);
            else if (how == "error") RemoteConfig::ScriptNext(ScriptedEnd::Error);
            else if (how == "cancelled") RemoteConfig::ScriptNext(ScriptedEnd::Cancelled);
            else if (how == "pending") RemoteConfig::ScriptNext(ScriptedEnd::Pending);
            else return Refused("remote-config next expects success, error, throttled S, cancelled or pending");
            return Done();
        }
    }
    return Refused("remote-config expects 'values FILE' or 'next success|error|throttled S|cancelled|pending'");
}

ServiceOutcome AnalyticsCommand(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    if (a[0].text != "deps" || a.size() != 2) return Refused("analytics expects 'deps available|STATUS'");
    ty::analytics::DependencyStatus status;
    if (a[1].text == "available") status = ty::analytics::DependencyStatus::Available;
    else if (!ty::analytics::ParseStatus(a[1].text, status))
        return Refused("unknown dependency status '" + a[1].text + "'");
    ty::analytics::Analytics::ScriptDependencyStatus(status);
    return Done();
}

bool HouseShown(const ty::Ref<ty::Image> Downloader::*image) {
    Downloader* d = Downloader::Instance.TryGet();
    if (!d) return false;
    ty::Image* i = (d->*image).TryGet();
    return i && i->gameObject().activeInHierarchy();
}

}  // namespace

bool CheckServiceCommand(const ScenarioCommand& cmd, std::string& why) {
    auto words = [&](size_t i) { return i < cmd.args.size() ? cmd.args[i].text : std::string(); };
    auto oneOf = [&](const std::string& w, std::initializer_list<const char*> allowed, const char* what) {
        for (const char* a : allowed)
            if (w == a) return true;
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        why = "unknown " + std::string(what) + " '" + w + "' (" + list + ")";
        return false;
    };
    const size_t n = cmd.args.size();
    if (cmd.name == "ad") {
        if (!oneOf(words(0), {"primary", "video", "social"}, "ad network")) return false;
        if (words(0) == "primary")
            return oneOf(words(1), {"banner", "rect", "rect1", "interstitial", "splash", "loading", "complete", "pause",
                                    "rewarded"},
                         "ad slot") &&
                   (n >= 3 || (why = "ad primary expects SLOT EVENT [\"MESSAGE\"]", false)) &&
                   oneOf(words(2), {"loaded", "failed", "closed", "opening", "failed-to-show", "earned"}, "ad event");
        if (n != 3) return why = "ad " + words(0) + " takes two more words", false;
        if (words(0) == "video")
            return oneOf(words(1), {"ready", "result"}, "video command") &&
                   (words(1) == "ready" ? oneOf(words(2), {"true", "false"}, "readiness")
                                        : oneOf(words(2), {"finished", "skipped", "failed"}, "video result"));
        return oneOf(words(1), {"banner", "rect", "interstitial"}, "social slot") &&
               oneOf(words(2), {"loaded", "failed"}, "social event");
    }
    if (cmd.name == "remote-config") {
        if (!oneOf(words(0), {"values", "next"}, "remote-config command")) return false;
        if (words(0) == "values") return n == 2 || (why = "remote-config values takes one FILE", false);
        if (!oneOf(words(1), {"success", "error", "throttled", "cancelled", "pending"}, "fetch end")) return false;
        double seconds = 0;
        if (words(1) == "throttled")
            return (n == 3 && ParseFloatStrict(words(2), seconds) && std::isfinite(seconds) && seconds >= 0) ||
                   (why = "remote-config next throttled expects the seconds of the throttle", false);
        return n == 2 || (why = "remote-config next " + words(1) + " takes nothing more", false);
    }
    if (cmd.name == "analytics") {
        ty::analytics::DependencyStatus status;
        if (words(0) != "deps") return why = "analytics expects 'deps available|STATUS'", false;
        if (words(1) != "available" && !ty::analytics::ParseStatus(words(1), status))
            return why = "unknown dependency status '" + words(1) + "'", false;
    }
    return true;
}

bool RunsBeforeLaunch(const ScenarioCommand& cmd) {
    if (cmd.name == "remote-config" || cmd.name == "analytics") return true;
    return cmd.name == "ad" && !cmd.args.empty() && cmd.args[0].text == "video" && cmd.args.size() > 1 &&
           cmd.args[1].text == "ready";
}

ServiceOutcome RunServiceCommand(const ScenarioCommand& cmd, const std::string& scenarioDir) {
    if (cmd.name == "remote-config") return RemoteConfigCommand(cmd, scenarioDir);
    if (cmd.name == "analytics") return AnalyticsCommand(cmd);
    const std::string& network = cmd.args[0].text;
    if (network == "primary") return Primary(cmd);
    if (network == "video") return Video(cmd);
    if (network == "social") return Social(cmd);
    return Refused("ad expects primary, video or social, got '" + network + "'");
}

ServiceOutcome IsShown(const std::string& slot, bool& shown) {
    shown = false;
    if (slot == "interstitial") shown = ads::AdSimulation::InterstitialShown();
    else if (slot == "rewarded") shown = ads::AdSimulation::RewardedShown();
    else if (slot == "house-banner") shown = HouseShown(&Downloader::Banner);
    else if (slot == "house-rect") shown = HouseShown(&Downloader::RectImage);
    else if (slot == "house-rect1") shown = HouseShown(&Downloader::Rect1Image);
    else if (slot == "banner" || slot == "rect" || slot == "rect1") {
        if (AdsManager* m = AdsManager::Instance.TryGet())
            if (auto view = m->ViewOfSlot(slot)) shown = view->IsShownOnScreen();
    } else {
        return Refused("unknown slot '" + slot + "'");
    }
    return Done();
}

}  // namespace app
