/*
 * Loads the ad configuration from JSON into an AdConfig, strictly: each key it knows must be
 * present and any other is refused. The helpers throw a ContentError at the first fault, and
 * LoadAdConfig turns it into one message. Values gather in a local AdConfig that replaces the
 * caller's only when everything has passed. Ads() does this once for the running game and keeps
 * the result.
 */
#include "content/AdConfig.h"

#include <cctype>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "content/JsonCheck.h"

namespace content {

namespace {

using json = nlohmann::json;
using J = JsonCheck;

// The index of a name is the number stored in AdConfig, so the order matters: "TopCenter" is 1 and
// "BottomLeft" is 3, the defaults of Banner and Native1.
const char* const kPositions[] = {"TopLeft", "TopCenter", "TopRight", "BottomLeft", "BottomCenter", "BottomRight"};

int Position(const json& obj, const std::string& path, const char* key) {
    const std::string p = J::Child(path, key);
    const std::string name = J::String(J::Need(obj, path, key), p);
    // The bound 6 is the length of kPositions; the two, and the list in the message below, must
    // change together.
    for (int i = 0; i < 6; ++i)
        if (name == kPositions[i]) return i;
    throw ContentError(p, "unknown position \"" + name +
                              "\" (known: TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight)");
}

// An empty string is accepted and skips the address test, but the key itself must still be there.
std::string Address(const json& obj, const std::string& path, const char* key) {
    const std::string p = J::Child(path, key);
    std::string url = J::String(J::Need(obj, path, key), p);
    if (!url.empty() && !ty::Application::IsAcceptableUrl(url))
        throw ContentError(p, "not an absolute http(s) address: \"" + url + "\"");
    return url;
}

}  // namespace

bool LoadAdConfig(const std::string& path, AdConfig& out, std::string& error) {
    try {
        const json doc = J::ReadFile(path);
        J::RequireObject(doc, "");
        // Runs before the values are read, so a misspelt key is reported as unknown and not as a
        // missing one.
        J::OnlyKeys(doc, "", {"adInitialize", "defaultImageUrl", "positions", "social", "testDeviceId",
                              "FireBaseConfig"});
        AdConfig c;

        const json& ids = J::Need(doc, "", "adInitialize");
        const std::string ip = "/adInitialize";
        J::RequireObject(ids, ip);
        // Pairs each JSON key with the member it fills. A new identifier needs a member, a row
        // here and an entry in the OnlyKeys list below, or the file is refused.
        const std::pair<const char*, std::string*> idFields[] = {
            {"AppID", &c.AppID}, {"BannerId", &c.BannerId}, {"AdmobRect", &c.AdmobRect},
            {"AdmobRect1", &c.AdmobRect1}, {"NativeID", &c.NativeID}, {"NativeID1", &c.NativeID1},
            {"NativeID2", &c.NativeID2}, {"InterstitialId", &c.InterstitialId},
            {"SplashInterstitial", &c.SplashInterstitial}, {"LoadinInterstitial", &c.LoadinInterstitial},
            {"CompleteInterstitial", &c.CompleteInterstitial}, {"PauseInterstitial", &c.PauseInterstitial},
            {"unityid", &c.unityid}, {"admobRewardedVideo", &c.admobRewardedVideo}};
        // Kept apart from the identifiers because these go through Address, while identifiers are
        // only checked to be strings.
        const std::pair<const char*, std::string*> urlFields[] = {
            {"BannerURL", &c.BannerURL}, {"RectURL", &c.RectURL}, {"BannerClickURL", &c.BannerClickURL},
            {"RectClickURL", &c.RectClickURL}};
        J::OnlyKeys(ids, ip, {"AppID", "BannerId", "AdmobRect", "AdmobRect1", "NativeID", "NativeID1",
                              "NativeID2", "InterstitialId", "SplashInterstitial", "LoadinInterstitial",
                              "CompleteInterstitial", "PauseInterstitial", "unityid", "admobRewardedVideo",
                              "BannerURL", "RectURL", "BannerClickURL", "RectClickURL"});
        for (auto [key, field] : idFields) *field = J::String(J::Need(ids, ip, key), J::Child(ip, key));
        for (auto [key, field] : urlFields) *field = Address(ids, ip, key);

        c.defaultImageUrl = Address(doc, "", "defaultImageUrl");

        const json& pos = J::Need(doc, "", "positions");
        J::RequireObject(pos, "/positions");
        J::OnlyKeys(pos, "/positions", {"Banner", "Native1", "Native2"});
        c.Banner = Position(pos, "/positions", "Banner");
        c.Native1 = Position(pos, "/positions", "Native1");
        c.Native2 = Position(pos, "/positions", "Native2");

        const json& social = J::Need(doc, "", "social");
        J::RequireObject(social, "/social");
        J::OnlyKeys(social, "/social", {"FbBannerID", "FbRectID", "FbInterstitialID"});
        c.FbBannerID = J::String(J::Need(social, "/social", "FbBannerID"), "/social/FbBannerID");
        c.FbRectID = J::String(J::Need(social, "/social", "FbRectID"), "/social/FbRectID");
        c.FbInterstitialID = J::String(J::Need(social, "/social", "FbInterstitialID"), "/social/FbInterstitialID");

        c.testDeviceId = J::String(J::Need(doc, "", "testDeviceId"), "/testDeviceId");
        // The length is tested first, then every character, so an empty id fails too. Both cases
        // of the letters pass. The cast is needed because isxdigit is undefined for negative char
        // values.
        bool hex = c.testDeviceId.size() == 32;
        for (char ch : c.testDeviceId) hex = hex && std::isxdigit(static_cast<unsigned char>(ch));
        if (!hex) throw ContentError("/testDeviceId", "a test device id is 32 hex digits");

        const json& firebase = J::Need(doc, "", "FireBaseConfig");
        J::RequireObject(firebase, "/FireBaseConfig");
        J::OnlyKeys(firebase, "/FireBaseConfig", {"isDebugLog"});
        c.isDebugLog = J::Bool(J::Need(firebase, "/FireBaseConfig", "isDebugLog"), "/FireBaseConfig/isDebugLog");

        // The only write to `out`; after a failure the caller's value is unchanged.
        out = std::move(c);
        return true;
    } catch (const ContentError& e) {
        // Reads, for example, "FILE: /testDeviceId: a test device id is 32 hex digits"; a fault of
        // the whole document has the path "/".
        error = path + ": " + e.path() + ": " + e.what();
        return false;
    }
}

const AdConfig& Ads() {
    // Initialised on the first call, once even with several threads. Later changes to the file are
    // not seen, and the returned reference stays valid while the program runs.
    static const AdConfig config = [] {
        AdConfig c;
        std::string error;
        if (!LoadAdConfig(ty::Application::assetsPath() + "/ads.json", c, error)) {
            ty::Log::Error(error);
            // Falls back to the member defaults: empty strings, Banner 1, Native1 and Native2 3,
            // and isDebugLog false.
            c = AdConfig{};
        }
        return c;
    }();
    return config;
}

}  // namespace content
