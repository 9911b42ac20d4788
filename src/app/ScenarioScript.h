#pragma once
// Reading scenario files: one command a line, blanks between arguments, double quotes around an
// argument with blanks (\" and \\ inside), '#' starts a comment. Every command is checked here,
// before anything runs, so a malformed file stops with FILE:LINE: and the reason (exit 2).
#include <string>
#include <vector>

#include "app/ScenarioCommand.h"

namespace app {

struct ScenarioScript {
    std::string file;
    std::vector<ScenarioCommand> commands;
};

// Splits one line into tokens; false with `error` on an unterminated quote or bad escape.
bool TokenizeScenarioLine(const std::string& line, std::vector<ScenarioToken>& out,
                          std::string& error);

// Parses and checks the whole text. On failure `error` holds "FILE:LINE: reason".
bool ParseScenario(const std::string& file, const std::string& text, ScenarioScript& out,
                   std::string& error);

// Where a verb may stand (the verb table's stage column).
VerbStage StageOf(ScenarioVerb verb);

// Reads and parses a file; false with `error` for a missing file, a directory, or a bad text.
bool LoadScenarioFile(const std::string& path, ScenarioScript& out, std::string& error);

// A target as written: Class.field, Class.field[i], or a plain object name.
struct ScenarioTarget {
    std::string className;  // empty for a plain object name
    std::string field;      // or the object name
    int index = -1;
};
bool ParseScenarioTarget(const std::string& text, ScenarioTarget& out, std::string& error);

}  // namespace app
