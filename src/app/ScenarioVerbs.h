#pragma once
// The commands of a scenario file, one row each: the verb, its text, the least and the most
// arguments it takes, and where it may stand. The parser reads its syntax from this table
// (ScenarioScript.cpp) and the runner dispatches through it (ScenarioRunner::Run<Verb>), so a
// command cannot be known to one and not the other.
//
// Stages: Setup before `launch` only; Launch itself; Service before or after `launch`
// (ScenarioServices says which forms may come first); Play after `launch`.
#define TY_SCENARIO_VERBS(X)                             \
    X(Seed, "seed", 1, 1, Setup)                         \
    X(SetPref, "set-pref", 3, 3, Setup)                  \
    X(Setting, "setting", 2, 2, Setup)                   \
    X(Launch, "launch", 0, 0, Launch)                    \
    X(Frames, "frames", 1, 1, Play)                      \
    X(Wait, "wait", 1, 1, Play)                          \
    X(WaitUntil, "wait-until", 2, 3, Play)               \
    X(WaitLog, "wait-log", 1, 2, Play)                   \
    X(Tap, "tap", 1, 1, Play)                            \
    X(Hold, "hold", 2, 2, Play)                          \
    X(Drag, "drag", 5, 5, Play)                          \
    X(Key, "key", 2, 2, Play)                            \
    X(Tilt, "tilt", 3, 3, Play)                          \
    X(Autopilot, "autopilot", 0, 1, Play)                \
    X(Call, "call", 1, 2, Play)                          \
    X(Set, "set", 2, 2, Play)                            \
    X(Ad, "ad", 2, 4, Service)                           \
    X(RemoteConfig, "remote-config", 2, 3, Service)      \
    X(Analytics, "analytics", 2, 2, Service)             \
    X(ExpectLog, "expect-log", 1, 1, Play)               \
    X(ExpectNoLog, "expect-no-log", 1, 1, Play)          \
    X(ExpectPref, "expect-pref", 2, 2, Play)             \
    X(ExpectSaved, "expect-saved", 2, 2, Play)           \
    X(ExpectActive, "expect-active", 2, 2, Play)         \
    X(ExpectText, "expect-text", 2, 2, Play)             \
    X(ExpectField, "expect-field", 2, 2, Play)           \
    X(ExpectInteractable, "expect-interactable", 2, 2, Play) \
    X(ExpectTimescale, "expect-timescale", 1, 1, Play)   \
    X(ExpectScene, "expect-scene", 1, 1, Play)           \
    X(ExpectOpenedUrl, "expect-opened-url", 1, 1, Play)  \
    X(ExpectShown, "expect-shown", 2, 2, Play)           \
    X(ExpectNoErrors, "expect-no-errors", 0, 0, Play)    \
    X(Screenshot, "screenshot", 1, 1, Play)              \
    X(Quit, "quit", 0, 0, Play)                          \
    X(Crash, "crash", 0, 0, Play)

namespace app {

enum class ScenarioVerb {
#define TY_VERB_ENUM(verb, text, least, most, stage) verb,
    TY_SCENARIO_VERBS(TY_VERB_ENUM)
#undef TY_VERB_ENUM
};

enum class VerbStage { Setup, Launch, Service, Play };

}  // namespace app
