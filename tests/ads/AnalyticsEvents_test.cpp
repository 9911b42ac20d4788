// Every event the game sends reaches the analytics sink under its own name.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsFixture.h"

using tytest::AdsFixture;

TEST_F(AdsFixture, TheScreenEventsLandInTheSinkWithTheirNames) {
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
    // The level events are made by the level's own code: tests/e2e/ads/level_events.scn.
    ty::analytics::Analytics::Stop();

    std::vector<std::string> names;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("name"));
    const std::vector<std::string> expected = {
        "MainMenuPanel", "Settingpanel", "Store", "ModeSelection", "LevelSelectionPanel", "LoadingScreen",
        "ExitPanel"};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(Logged("Logging an Event: LoadingScreen"));
}
