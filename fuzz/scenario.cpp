// A scenario file as the runner reads it, before anything runs.
#include "FuzzTarget.h"
#include "app/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::ScenarioScript script;
    std::string error;
    app::ParseScenario("fuzz.scn", FuzzText(data, size), script, error);
    return 0;
}
