#pragma once
// One command of a scenario file as read: its line, its name and its arguments.
#include <string>
#include <vector>

#include "app/ScenarioVerbs.h"

namespace app {

struct ScenarioToken {
    std::string text;
    bool quoted = false;
};

struct ScenarioCommand {
    int line = 0;
    ScenarioVerb verb{};  // from the verb table, by the name
    std::string name;
    std::vector<ScenarioToken> args;
};

// A whole argument as a number (no blanks, nothing after it).
bool ParseIntStrict(const std::string& s, long long& out);
bool ParseFloatStrict(const std::string& s, double& out);

}  // namespace app
