#include "app/BuildSettings.h"

#include <string>

#include "platform/core/Settings.h"
#include "platform/window/WindowState.h"

namespace app {

void RequireBuildSettings() {
    using ty::Settings;
    const std::string text;
    for (const char* name : {"package_id", "store_details_url", "publisher_url", "privacy_policy_url",
                             "remote_config_url", "analytics_url"})
        Settings::Require(name, text);  // any text: the addresses are checked where they are used
    Settings::Require("ads", text, Settings::OneOf({"auto", "manual"}));
    Settings::Require("analytics", text, Settings::OneOf({"on", "off"}));
    for (const char* name : {"test_mode", "test_ads", "fullscreen", "music"}) Settings::Require(name, false);
    // -1: the menu; a level past the last one is refused where the levels are known.
    Settings::Require("start_level", 0, Settings::Between(-1, 9999));
    Settings::Require("window_width", 0, Settings::Between(ty::kMinWindowSide, ty::kMaxWindowSide));
    Settings::Require("window_height", 0, Settings::Between(ty::kMinWindowSide, ty::kMaxWindowSide));
    Settings::Require("ads_latency_ms", 0, Settings::Between(0, 60000));
    Settings::Require("ads_fill", 0.0, Settings::Between(0.0, 1.0));
}

}  // namespace app
