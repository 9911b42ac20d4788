/*
 * Turns the arguments into ProgramOptions and an exit code through CLI11. Options are bound to
 * fields of `out`, and a field whose option is absent keeps its default. Range checks and the
 * window-size callback fail inside parse, and the handlers at the end turn that into one line on
 * stderr and code 2.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <iostream>

#include <CLI/CLI.hpp>

#include "platform/core/NumberText.h"
#include "platform/window/WindowState.h"

namespace app {

namespace {

// A whole number from `lo` to `hi`; a refusal names the range (CLI11's own checks print the
// limits of the type, 309 digits for a double).
CLI::Validator WholeFromTo(long long lo, long long hi) {
    // CLI11 takes an empty string as accepted and other text as the error. The bounds are captured
    // by value because the validator outlives this call. For 0 to 2, "3" parses but is refused by
    // the range.
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            long long n = 0;
            if (ty::ParseWhole(text, n) && n >= lo && n <= hi) return "";
            return "'" + text + "' is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        },
        "");
}

}  // namespace

int ParseCommandLine(int argc, char** argv, ProgramOptions& out, int levelCount) {
    CLI::App cli{"Truckyard: a 3D truck-parking game", "truckyard"};
    cli.add_flag("--headless", out.headless, "Run without window or audio device");
    cli.add_option("--scenario", out.scenario, "Play a scripted session from FILE")->type_name("FILE");
    cli.add_option("--replay", out.replay,
                   "Play a saved replay FILE (headless: check it, print its outcome; exit 1 if it diverges)")
        ->type_name("FILE");
    cli.add_option("--data-dir", out.dataDir, "Keep preferences, log and analytics in DIR")
        ->type_name("DIR");
    cli.add_option("--screenshot", out.screenshot, "Write a PNG of the next drawn frame to FILE")
        ->type_name("FILE");
    cli.add_flag("--autoplay", out.autoplay, "Drive every level along its route and print a table");
    cli.add_flag("--novice", out.novice,
                 "With the autopilot run: a novice driver tries each level many times; prints the share won "
                 "without a life lost");
    cli.add_flag("--verbose", out.verbose, "Show every log line on the terminal, not only warnings and errors");
    cli.add_option("--timeout", out.timeout, "Scenario runs: stop (exit 1) after S seconds of wall-clock time")
        ->type_name("S")->check(CLI::Range(0.001, 1e6));
    // With 3 levels this accepts 0 to 2; max keeps the upper bound at 0, not -1, when no level was
    // found.
    cli.add_option("--level", out.level, "Go straight into the level scene on level N (0-based)")
        ->type_name("N")->check(WholeFromTo(0, std::max(levelCount, 1) - 1));
    // Negative counts are refused, so -1 in the field still means the option was not given.
    cli.add_option("--frames", out.frames, "Headless: run N frames, then quit")->type_name("N")
        ->check(WholeFromTo(0, kMaxFrames));
    cli.add_option("--seed", out.seed, "Seed of every random choice")->type_name("N");
    // Only collected here; RunProgram applies them in order after loading the settings file.
    cli.add_option("--set", out.settings, "Override a build setting")->type_name("NAME=VALUE");
    cli.add_flag("--version", out.showVersion, "Print the version");
    cli.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen");
    // One text fills two fields, hence a callback. ValidationError is a ParseError, so a bad size
    // reaches the handler below.
    cli.add_option_function<std::string>("--window", [&out](const std::string& v) {
        if (!ty::ParseWindowSize(v, out.windowWidth, out.windowHeight))
            throw CLI::ValidationError("--window", "'" + v + "' is not a size such as 1280x720");
    }, "Start in a window of W by H pixels")->type_name("WxH");
    cli.add_flag("--frame-stats", out.frameStats,
                 "At the end, print median and p95 frame time, first frame and peak memory");
    // CallForHelp also derives from ParseError, so it must be caught first; otherwise --help would
    // be reported as an error with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "truckyard: " << e.what() << " (see truckyard --help)\n";
        return 2;
    }
    // Checked after parsing, so --version beside a bad option still gives the usage error.
    if (out.showVersion) {
        std::cout << "truckyard " << TY_VERSION << "\n";
        return 0;
    }
    return -1;
}

}  // namespace app
