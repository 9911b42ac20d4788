// Every event the game sends reaches the analytics sink under its own name.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsFixture.h"

using tytest::AdsFixture;

TEST_F(AdsFixture, TheTenEventsLandInTheSinkWithTheirNames) {
    Boot();
    ty::analytics::Analytics::Start(dir.string());
    ADCalling& hooks = *ADCalling::Instance;
    hooks.MainPanel();
    hooks.SettingPanel();
    hooks.Store();
    hooks.MapPanel();
    hooks.LevelPanel();
    hooks.LoadingPanel();
    hooks.ExitPanel();
    // The screens with no event of their own.
    hooks.GameWinPanel();
    hooks.GameFailPanel();
    hooks.GamePausePanel();
    // The level events carry the 0-based index, written plainly.
    ads().LogEvent("USER_is_Loading_Level_" + std::to_string(12));
    ads().LogEvent("USER_HAS_COMPLETED_LEVEL" + std::to_string(12));
    ads().LogEvent("USER_HAS_FAIL_LEVEL_" + std::to_string(0));
    ty::analytics::Analytics::Stop();

    std::vector<std::string> names;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("name"));
    const std::vector<std::string> expected = {
        "MainMenuPanel", "Settingpanel", "Store", "ModeSelection", "LevelSelectionPanel", "LoadingScreen",
        "ExitPanel", "USER_is_Loading_Level_12", "USER_HAS_COMPLETED_LEVEL12", "USER_HAS_FAIL_LEVEL_0"};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(Logged("Logging an Event: USER_HAS_COMPLETED_LEVEL12"));
}
