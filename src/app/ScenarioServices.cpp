/*
 * Runs the scenario commands that play the part of the ad networks, the remote configuration and
 * the dependency check, and reports which ads are on screen. The word tables are shared by two
 * passes: CheckServiceCommand matches a command's words against them, and the command functions
 * later look the same words up for their values. RunServiceCommand therefore relies on a command
 * having passed the check first. An outcome is Failed when the game is not in the state the
 * command needs, and Broken when its input cannot be used. No state is kept here; it lives in
 * AdsManager, AdSimulation, RemoteConfig and Analytics.
 */
#include "app/ScenarioServices.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/AdsManager.h"
#include "ads/Downloader.h"
#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ads/AdSimulation.h"
#include "platform/services/ads/SocialAds.h"
#include "platform/core/FileRead.h"
#include "platform/ui/Image.h"

namespace app {

namespace {

using Kind = ServiceOutcome::Kind;
namespace ads = ty::ads;
using ty::remote::ScriptedEnd;

ServiceOutcome Done() { return {}; }
// `why` is worded as what was expected, then what was found: "a video on screen, but there is
// none".
ServiceOutcome Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
// Gives Kind::Broken: the fault lies in the scenario's own input, such as an unreadable file, not
// in the game's state.
ServiceOutcome Refused(std::string why) { return {Kind::Broken, std::move(why)}; }

// The words of the service commands, each with what it means; CheckServiceCommand refuses any
// other word before the file runs, so the commands below look them up without failing.
template <class T>
struct Word {
    const char* text;
    T value;
};
constexpr Word<ads::AdEvent> kEvents[] = {
    {"loaded", ads::AdEvent::Loaded},   {"failed", ads::AdEvent::Failed},
    {"closed", ads::AdEvent::Closed},   {"opening", ads::AdEvent::Opening},
    {"failed-to-show", ads::AdEvent::FailedToShow}, {"earned", ads::AdEvent::Earned}};
constexpr Word<ads::ShowResult> kResults[] = {
    {"finished", ads::ShowResult::Finished}, {"skipped", ads::ShowResult::Skipped}, {"failed", ads::ShowResult::Failed}};
constexpr Word<ads::SocialSlot> kSocialSlots[] = {
    {"banner", ads::SocialSlot::Banner}, {"rect", ads::SocialSlot::Rect}, {"interstitial", ads::SocialSlot::Interstitial}};
// The value is the success flag handed to FireSocial.
constexpr Word<bool> kSocialEvents[] = {{"loaded", true}, {"failed", false}};
constexpr Word<bool> kReadiness[] = {{"true", true}, {"false", false}};
constexpr Word<ScriptedEnd> kFetchEnds[] = {{"success", ScriptedEnd::Success},   {"error", ScriptedEnd::Error},
                                            {"throttled", ScriptedEnd::Throttled}, {"cancelled", ScriptedEnd::Cancelled},
                                            {"pending", ScriptedEnd::Pending}};
// In this table and in kNetworks, kVideoCommands and kRemoteCommands the zeros are never read.
// Only the words count, for Known; the code that runs the commands compares the text itself.
constexpr Word<int> kPrimarySlots[] = {{"banner", 0},   {"rect", 0},     {"rect1", 0},    {"interstitial", 0}, {"splash", 0},
                                       {"loading", 0},  {"complete", 0}, {"pause", 0},    {"rewarded", 0}};
constexpr Word<int> kNetworks[] = {{"primary", 0}, {"video", 0}, {"social", 0}};
constexpr Word<int> kVideoCommands[] = {{"ready", 0}, {"result", 0}};
constexpr Word<int> kRemoteCommands[] = {{"values", 0}, {"next", 0}};

// Exact, case-sensitive match; null when no word fits. The result points into a constant table, so
// it stays valid.
template <class T, size_t N>
const Word<T>* Find(const Word<T> (&words)[N], const std::string& text) {
    for (const Word<T>& w : words)
        if (text == w.text) return &w;
    return nullptr;
}

// True when `text` is one of `words`; else `why` names it and lists the known ones.
template <class T, size_t N>
bool Known(const Word<T> (&words)[N], const std::string& text, const char* what, std::string& why) {
    // On success `why` is left as it was. For example, "yes" checked as a readiness gives "unknown
    // readiness 'yes' (true, false)".
    if (Find(words, text)) return true;
    std::string list;
    for (const Word<T>& w : words) list += (list.empty() ? "" : ", ") + std::string(w.text);
    why = "unknown " + std::string(what) + " '" + text + "' (" + list + ")";
    return false;
}

// Arguments are the network, the slot, the event and an optional message, which is empty when left
// out. The slot decides where the ad object is found; the event is then fired at it.
ServiceOutcome Primary(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    const std::string& slot = a[1].text;
    const ads::AdEvent event = Find(kEvents, a[2].text)->value;
    const std::string message = a.size() > 3 ? a[3].text : "";
    AdsManager* manager = AdsManager::Instance.TryGet();
    if (!manager) return Failed("an AdsManager, but there is none");
    bool applied = false;
    std::string why;
    // These three slots hold views, looked up by slot name; the rewarded ad and the interstitials
    // have lookups of their own below.
    if (slot == "banner" || slot == "rect" || slot == "rect1") {
        auto view = manager->ViewOfSlot(slot);
        if (!view) return Failed("the " + slot + " slot to have a view, but it was never created");
        applied = ads::AdSimulation::Fire(*view, event, message, &why);
    } else if (slot == "rewarded") {
        auto ad = manager->rewarded();
        if (!ad) return Failed("a rewarded ad, but none was created");
        // The current ad is tried first. The last shown one gets the event only if the current one
        // did not take it and it is a different object, so one command never fires twice at the
        // same ad.
        applied = ads::AdSimulation::Fire(*ad, event, message, &why);
        // After a payout the on-screen ad is no longer the manager's current one.
        if (auto shown = manager->lastShownRewarded(); !applied && shown && shown != ad)
            applied = ads::AdSimulation::Fire(*shown, event, message, &why);
    } else if (auto ad = manager->InterstitialOfSlot(slot)) {
        // What remains is interstitial, splash, loading, complete and pause, as the check lets no
        // other slot through.
        applied = ads::AdSimulation::Fire(*ad, event, message, &why);
    } else {
        return Failed("the " + slot + " interstitial to exist, but it was never created");
    }
    // An empty `why` means that the event does not fit the ad's present state, for example "the
    // banner ad to take 'closed', but it does not apply now". Otherwise `why` carries the reason.
    if (!applied)
        return Failed("the " + slot + " ad to take '" + a[2].text + "', but " +
                      (why.empty() ? std::string("it does not apply now") : "the network could not give it: " + why));
    return Done();
}

ServiceOutcome Video(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    // Setting the readiness needs no ad or manager to exist, so this form can also run before
    // `launch`.
    if (a[1].text == "ready") {
        ads::AdSimulation::SetVideoReady(Find(kReadiness, a[2].text)->value);
        return Done();
    }
    if (!ads::AdSimulation::FinishVideo(Find(kResults, a[2].text)->value))
        return Failed("a video on screen, but there is none");
    return Done();
}

ServiceOutcome Social(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    if (!ads::AdSimulation::FireSocial(Find(kSocialSlots, a[1].text)->value, Find(kSocialEvents, a[2].text)->value))
        return Failed("the social " + a[1].text + " to be loading, but it is not");
    return Done();
}

ServiceOutcome RemoteConfigCommand(const ScenarioCommand& cmd, const std::string& scenarioDir) {
    using ty::remote::RemoteConfig;
    const auto& a = cmd.args;
    if (a[0].text == "values") {
        // A relative FILE is taken from the scenario's folder; an absolute one replaces it, as the
        // path operator / does.
        const std::filesystem::path file = std::filesystem::path(scenarioDir) / a[1].text;
        std::string text, error;
        if (!ty::ReadBoundedFile(file.string(), text, error))
            return Refused("cannot read the remote document " + file.string() + " (" + error + ")");
        RemoteConfig::Values values;
        if (!ty::remote::ParseDocument(text, values, error))
            return Refused("the remote document " + file.string() + " is refused: " + error);
        // Reached only after the whole document has parsed, so a refused document changes none of
        // the scripted values.
        RemoteConfig::ScriptValues(std::move(values));
        return Done();
    }
    // The seconds stay 0 unless a third word is given, which the check allows only for throttled:
    // "next throttled 30" scripts 30, "next error" scripts 0.
    double seconds = 0;
    if (a.size() == 3) ParseFloatStrict(a[2].text, seconds);
    RemoteConfig::ScriptNext(Find(kFetchEnds, a[1].text)->value, seconds);
    return Done();
}

ServiceOutcome AnalyticsCommand(const ScenarioCommand& cmd) {
    ty::analytics::DependencyStatus status = ty::analytics::DependencyStatus::Available;
    // The word "available" keeps the initial status; any other word was already parsed once by the
    // check, so the result is not tested again.
    if (cmd.args[1].text != "available") ty::analytics::ParseStatus(cmd.args[1].text, status);
    ty::analytics::Analytics::ScriptDependencyStatus(status);
    return Done();
}

// The member pointer selects which of the Downloader's pictures to ask about. A missing Downloader
// or picture counts as not shown.
bool HouseShown(const ty::Ref<ty::Image> Downloader::*image) {
    Downloader* d = Downloader::Instance.TryGet();
    if (!d) return false;
    ty::Image* i = (d->*image).TryGet();
    return i && i->gameObject().activeInHierarchy();
}

}  // namespace

bool CheckServiceCommand(const ScenarioCommand& cmd, std::string& why) {
    // A missing word reads as empty, so a short command is refused with a message instead of
    // reading past the arguments.
    auto words = [&](size_t i) { return i < cmd.args.size() ? cmd.args[i].text : std::string(); };
    const size_t n = cmd.args.size();
    if (cmd.name == "ad") {
        if (!Known(kNetworks, words(0), "ad network", why)) return false;
        // The order picks the message: the slot is judged first, then the word count, so a missing
        // event gives the usage line and not "unknown ad event ''". The fourth word, the message,
        // is free text and is not checked.
        if (words(0) == "primary")
            return Known(kPrimarySlots, words(1), "ad slot", why) &&
                   (n >= 3 || (why = "ad primary expects SLOT EVENT [\"MESSAGE\"]", false)) &&
                   Known(kEvents, words(2), "ad event", why);
        // The comma operator sets `why` and then returns false; the same idiom is used throughout
        // this function.
        if (n != 3) return why = "ad " + words(0) + " takes two more words", false;
        // The second word decides which table the third must come from: `ad video ready true`, but
        // `ad video result skipped`.
        if (words(0) == "video")
            return Known(kVideoCommands, words(1), "video command", why) &&
                   (words(1) == "ready" ? Known(kReadiness, words(2), "readiness", why)
                                        : Known(kResults, words(2), "video result", why));
        return Known(kSocialSlots, words(1), "social slot", why) && Known(kSocialEvents, words(2), "social event", why);
    }
    if (cmd.name == "remote-config") {
        if (!Known(kRemoteCommands, words(0), "remote-config command", why)) return false;
        // Only the number of words is checked here; the file is opened when the command runs.
        if (words(0) == "values") return n == 2 || (why = "remote-config values takes one FILE", false);
        if (!Known(kFetchEnds, words(1), "fetch end", why)) return false;
        double seconds = 0;
        // The throttle time must be a finite number of at least 0: "0" and "2.5" pass, "-1" does
        // not.
        if (words(1) == "throttled")
            return (n == 3 && ParseFloatStrict(words(2), seconds) && std::isfinite(seconds) && seconds >= 0) ||
                   (why = "remote-config next throttled expects the seconds of the throttle", false);
        return n == 2 || (why = "remote-config next " + words(1) + " takes nothing more", false);
    }
    if (cmd.name == "analytics") {
        ty::analytics::DependencyStatus status;
        if (words(0) != "deps" || n != 2) return why = "analytics expects 'deps available|STATUS'", false;
        if (words(1) != "available" && !ty::analytics::ParseStatus(words(1), status))
            return why = "unknown dependency status '" + words(1) + "'", false;
    }
    return true;
}

// The other `ad` forms need an ad, a view or a video that already exists. The argument counts are
// tested here, so this does not depend on CheckServiceCommand having run.
bool RunsBeforeLaunch(const ScenarioCommand& cmd) {
    if (cmd.name == "remote-config" || cmd.name == "analytics") return true;
    return cmd.name == "ad" && !cmd.args.empty() && cmd.args[0].text == "video" && cmd.args.size() > 1 &&
           cmd.args[1].text == "ready";
}

ServiceOutcome RunServiceCommand(const ScenarioCommand& cmd, const std::string& scenarioDir) {
    if (cmd.name == "remote-config") return RemoteConfigCommand(cmd, scenarioDir);
    if (cmd.name == "analytics") return AnalyticsCommand(cmd);
    // Anything not handled above is taken as `ad`, and any network but primary and video as
    // social; the check is what makes this hold.
    const std::string& network = cmd.args[0].text;
    if (network == "primary") return Primary(cmd);
    if (network == "video") return Video(cmd);
    return Social(cmd);
}

ServiceOutcome IsShown(const std::string& slot, bool& shown) {
    // Set first, so that a missing manager, view or ad answers "not shown" with Done. Only an
    // unknown slot name is Broken.
    shown = false;
    // One question covers the full-screen ads: splash, loading, complete and pause are slots for
    // `ad primary` but unknown names here.
    if (slot == "interstitial") shown = ads::AdSimulation::InterstitialShown();
    else if (slot == "rewarded") shown = ads::AdSimulation::RewardedShown();
    else if (slot == "house-banner") shown = HouseShown(&Downloader::Banner);
    else if (slot == "house-rect") shown = HouseShown(&Downloader::RectImage);
    else if (slot == "house-rect1") shown = HouseShown(&Downloader::Rect1Image);
    else if (slot == "social-banner") {
        if (ads::SocialBanner* b = ads::SocialBanner::Instance.TryGet()) shown = b->IsShownOnScreen();
    } else if (slot == "social-rect") {
        if (ads::SocialRect* r = ads::SocialRect::Instance.TryGet()) shown = r->IsShownOnScreen();
    } else if (slot == "banner" || slot == "rect" || slot == "rect1") {
        if (AdsManager* m = AdsManager::Instance.TryGet())
            if (auto view = m->ViewOfSlot(slot)) shown = view->IsShownOnScreen();
    } else {
        return Refused("unknown slot '" + slot + "'");
    }
    return Done();
}

}  // namespace app
