// The build's ad configuration: the shipped file loads, and each kind of fault is refused with
// the file, the JSON path and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/AdConfig.h"

namespace {

using json = nlohmann::json;

// Checks the ad configuration loader against the shipped file and against damaged copies of it.
// ShippedFile finds the file, through TY_ASSETS when that is set and the built-in asset path
// otherwise. Shipped parses it, and Load writes a changed document to a temporary file so that the
// loader reads it from disk as it would the real one.
std::string ShippedFile() {
    const char* a = std::getenv("TY_ASSETS");
    return std::string(a ? a : TY_SOURCE_ASSETS) + "/ads.json";
}

json Shipped() {
    std::ifstream in(ShippedFile());
    return json::parse(in);
}

bool Load(const json& doc, content::AdConfig& out, std::string& error) {
    // The process id keeps test processes that run at the same time from writing over each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("ty_ads_" + std::to_string(::getpid()) + ".json");
    // The unnamed stream closes at the end of this statement, so the text is fully written before
    // the loader opens the file.
    std::ofstream(path) << doc.dump();
    const bool ok = content::LoadAdConfig(path.string(), out, error);
    std::filesystem::remove(path);
    return ok;
}

}  // namespace

TEST(AdConfigFile, ShippedFileLoads) {
    content::AdConfig c;
    std::string error;
    ASSERT_TRUE(content::LoadAdConfig(ShippedFile(), c, error)) << error;
    EXPECT_FALSE(c.AppID.empty());
    EXPECT_EQ(c.testDeviceId.size(), 32u);
    EXPECT_EQ(c.Banner, 1) << "the banner sits at the top centre, clear of the driving controls";
}

TEST(AdConfigFile, FaultsAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* place;
    };
    const Case cases[] = {
        {"missing identifier", [](json& d) { d["adInitialize"].erase("AppID"); }, "/adInitialize/AppID"},
        {"identifier of the wrong type", [](json& d) { d["adInitialize"]["BannerId"] = 7; }, "/adInitialize/BannerId"},
        {"unknown key", [](json& d) { d["extra"] = true; }, "/extra"},
        {"address that is not http(s)", [](json& d) { d["adInitialize"]["BannerURL"] = "file:///etc/passwd"; },
         "/adInitialize/BannerURL"},
        {"unknown position", [](json& d) { d["positions"]["Banner"] = "Middle"; }, "/positions/Banner"},
        {"short test device", [](json& d) { d["testDeviceId"] = "ABC"; }, "/testDeviceId"},
        {"debug switch not a bool", [](json& d) { d["FireBaseConfig"]["isDebugLog"] = "yes"; },
         "/FireBaseConfig/isDebugLog"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so its document carries one fault only.
        json doc = Shipped();
        c.damage(doc);
        content::AdConfig out;
        // A marker value: if the loader wrote to out before refusing the file, it would be gone.
        out.AppID = "kept";
        std::string error;
        EXPECT_FALSE(Load(doc, out, error)) << c.what;
        // The colons on both sides pin the whole path: ": /extra:" would not match a longer path
        // such as /extra/more.
        EXPECT_NE(error.find(std::string(": ") + c.place + ":"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.AppID, "kept") << "a refused file changes nothing";
    }
}
