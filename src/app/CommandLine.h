#pragma once
// The program's command line.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct ProgramOptions {
    bool headless = false;
    std::string scenario;
    std::string replay;  // --replay FILE
    std::string dataDir;
    std::string screenshot;
    bool autoplay = false;
    bool novice = false;  // with --autoplay: the novice driver, many attempts a level
    bool verbose = false;  // every log line on the terminal, not only warnings and errors
    double timeout = 300;  // scenario runs: wall-clock seconds before the run is stopped
    int level = -1;
    long long frames = -1;  // headless: frames to run (-1: the demo's default)
    uint64_t seed = 1;
    std::vector<std::string> settings;  // NAME=VALUE
    bool showVersion = false;
    bool fullscreen = false;
    int windowWidth = 0;  // --window WxH; 0 when not given
    int windowHeight = 0;
    bool frameStats = false;  // print frame-time figures and peak memory at the end
};

// --frames runs at most this many (over 190 days of frames at 60 per second).
constexpr long long kMaxFrames = 1000000000;

// Returns -1 to go on, or the exit code (0 after --help/--version, 2 on a usage error, which is
// reported on one line with the valid range where there is one). `levelCount` is the number of
// levels the game has: --level takes 0 to levelCount - 1.
int ParseCommandLine(int argc, char** argv, ProgramOptions& out, int levelCount);

}  // namespace app
