/*
 * Declares the build settings by name, each with a value whose C++ type stands for the type
 * required; RunProgram calls this before it loads the settings file.
 */
#include "app/BuildSettings.h"

#include <string>

#include "platform/core/Settings.h"

namespace app {

void RequireBuildSettings() {
    using ty::Settings;
    const std::string text;
    for (const char* name : {"package_id", "ads", "store_details_url", "publisher_url", "privacy_policy_url",
                             "remote_config_url", "analytics", "analytics_url"})
        Settings::Require(name, text);
    for (const char* name : {"test_mode", "test_ads", "fullscreen", "music"}) Settings::Require(name, false);
    for (const char* name : {"start_level", "window_width", "window_height", "ads_latency_ms"})
        Settings::Require(name, 0);
    // Written 0.0 to pass a double, unlike the int settings above.
    Settings::Require("ads_fill", 0.0);
}

}  // namespace app
