#pragma once
// The scenario commands that drive the outside services: `ad`, `remote-config`, `analytics`,
// and the `expect-shown` question of what ad is on screen.
#include <string>

#include "app/ScenarioCommand.h"

namespace app {

struct ServiceOutcome {
    enum class Kind { Done, Failed, Broken } kind = Kind::Done;
    std::string text;  // what failed, or why the command cannot run
};

// True for the service commands that may stand before `launch` (they then answer the start-up
// fetch, the dependency check and the video network's readiness).
bool RunsBeforeLaunch(const ScenarioCommand& cmd);
// Checks the words of `ad`, `remote-config` and `analytics` before anything runs; false with
// `why` for a command that could never run. Other commands pass.
bool CheckServiceCommand(const ScenarioCommand& cmd, std::string& why);
// Runs `ad`, `remote-config` or `analytics` once CheckServiceCommand has passed it; `scenarioDir`
// resolves `remote-config values FILE`.
ServiceOutcome RunServiceCommand(const ScenarioCommand& cmd, const std::string& scenarioDir);
// Whether the ad view or house picture SLOT is on screen; Broken for an unknown slot.
ServiceOutcome IsShown(const std::string& slot, bool& shown);

}  // namespace app
