/*
 * Plays a scenario script against a real Runtime and turns the result into an exit code: 0 for a
 * pass, 1 for a failed expectation, a failed final save or a timeout, 2 for a script or start that
 * is broken. Run hands the commands in order to Execute, which passes each to the handler for its
 * kind and gets an Outcome back. Seeds, preferences and early service commands are stored until
 * Launch, which puts them in place before the first frame. After that, game time moves through
 * Step, which also notices a quit or the wall-clock limit and records it in quit_ and timedOut_
 * for the callers above.
 */
#include "app/ScenarioRunner.h"

#include "app/Autopilot.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ScenarioServices.h"
#include "app/ScenarioUi.h"
#include "platform/core/Application.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"

namespace app {

namespace {

// Compares two texts, numerically when both are numbers (so 1 matches 1.0).
bool SameValue(const std::string& actual, const std::string& expected) {
    // Equal text is enough, so words match too. Otherwise the tolerance is relative to the
    // expected value, but never below 1e-6: an expected 0.5 allows a difference of 0.000001, an
    // expected 5000000 allows 5.
    if (actual == expected) return true;
    double a = 0, b = 0;
    if (ParseFloatStrict(actual, a) && ParseFloatStrict(expected, b))
        return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
    return false;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Text that is not a number gives 0, because the parser leaves d alone on failure. Despite the
// name it also reads drag coordinates and tilt components.
double Seconds(const ScenarioToken& t) {
    double d = 0;
    ParseFloatStrict(t.text, d);
    return d;
}

}  // namespace

// A script that does not load returns 2, the same code as a broken command, and no game is started
// for it.
int RunScenarioFile(const std::string& path, const ScenarioOptions& options) {
    ScenarioScript script;
    std::string error;
    if (!LoadScenarioFile(path, script, error)) {
        std::cout << "scenario: " << error << std::endl;
        return 2;
    }
    ScenarioRunner runner(std::move(script), options);
    return runner.Run();
}

ScenarioRunner::ScenarioRunner(ScenarioScript script, ScenarioOptions options)
    : script_(std::move(script)), options_(std::move(options)) {}

// Destroying runtime_ also shuts the game down and saves if that has not happened yet, so a run
// that stops at a failed command still leaves its preferences on disk.
ScenarioRunner::~ScenarioRunner() = default;

// Notes share stdout with the log, which Run sends there, so the order of the two streams shows
// what happened when.
void ScenarioRunner::Note(const std::string& text) {
    ty::Log::Flush();  // a pending "repeated" count belongs before the note
    std::cout << "scenario: " << text << std::endl;
}

// Callers pass two sentence fragments: "scene 2" and "scene 1 is active" print as "expected scene
// 2 but scene 1 is active". The return value is there so that a check can end with "return
// Fail(...)".
ScenarioRunner::Outcome ScenarioRunner::Fail(const ScenarioCommand& cmd, const std::string& expected,
                                             const std::string& but) {
    Note(script_.file + ":" + std::to_string(cmd.line) + ": expected " + expected + " but " + but);
    return Outcome::Failed;
}

// For mistakes in the script itself, such as an unknown class, as opposed to a game that behaved
// differently from what was expected. Run maps it to 2 where Fail gives 1.
ScenarioRunner::Outcome ScenarioRunner::Broken(const ScenarioCommand& cmd, const std::string& reason) {
    Note(script_.file + ":" + std::to_string(cmd.line) + ": " + reason);
    return Outcome::Broken;
}

int ScenarioRunner::Run() {
    // Capture is switched on before the first command, so the lines logged during launch are there
    // for the log expectations to search.
    ty::Log::SetConsole(true, /*toStdout=*/true);
    ty::Log::SetConsoleLevel(ty::LogLevel::Debug);
    ty::Log::SetCapture(true);
    started_ = std::chrono::steady_clock::now();
    for (const ScenarioCommand& cmd : script_.commands) {
        Outcome o = Execute(cmd);
        // Tested before the outcome, because a command cut short by the limit may still return Go
        // ("frames" does) or Failed, and neither says that time ran out.
        if (timedOut_) {
            Note(script_.file + ":" + std::to_string(cmd.line) + ": the run passed its wall-clock limit of " +
                 ty::FloatText(static_cast<float>(options_.timeoutSeconds)) + " s (--timeout)");
            return 1;
        }
        if (o == Outcome::Failed) return 1;
        if (o == Outcome::Broken) return 2;
        // Ended comes from "quit", or from an autopilot drive during which the game quit. Commands
        // after it are not run.
        if (o == Outcome::Ended) {
            Note("passed");
            return 0;
        }
    }
    // The end of the file ends the program as a normal quit does: the store is saved.
    if (runtime_ && !runtime_->Shutdown()) {
        // Also reached when the game quit by itself during the last command. Step ignored the
        // result of that first save, so this second one is what reports a failure.
        Note("the preference store could not be saved at the end of the run");
        return 1;
    }
    Note("passed");
    return 0;
}

// Runs one frame of fixed game time. False means that no more frames will run: the game has quit,
// or the limit has passed. Both flags stay set, so later calls return at once and the shutdown
// here happens a single time.
bool ScenarioRunner::Step() {
    if (quit_ || timedOut_) return false;
    // This is real time since Run began, launch included, not game time. It is looked at between
    // frames, so a frame that hangs is not interrupted.
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() >
        options_.timeoutSeconds) {
        timedOut_ = true;
        return false;
    }
    runtime_->Frame(kFrameStep);
    if (runtime_->quitRequested()) {
        quit_ = true;
        runtime_->Shutdown();
        return false;
    }
    return true;
}

// True when all n frames ran, which includes n of zero or less, where nothing runs. False when
// Step stopped early.
bool ScenarioRunner::RunFrames(long long n) {
    for (long long i = 0; i < n; ++i)
        if (!Step()) return false;
    return true;
}

// Rounds to the nearest whole frame rather than down, because a division that should give 30 may
// come out just below it and lose a frame. Less than half a frame step runs nothing.
bool ScenarioRunner::RunFor(double seconds) {
    return RunFrames(static_cast<long long>(std::llround(seconds / kFrameStep)));
}

// The order of the tests matters. Setup and launch come first because they need no running game;
// service commands are caught next while there is none; whatever is left needs a game that is
// still alive.
ScenarioRunner::Outcome ScenarioRunner::Execute(const ScenarioCommand& cmd) {
    const std::string& n = cmd.name;
    if (n == "seed" || n == "set-pref" || n == "setting") return Setup(cmd);
    if (n == "launch") return Launch();
    if (!runtime_ && (n == "ad" || n == "remote-config" || n == "analytics")) {
        // Checked while queueing, so the message comes before any game is started. The queued copy
        // runs later, from Launch's callback.
        if (!RunsBeforeLaunch(cmd)) return Broken(cmd, "'" + n + "' with these arguments can only follow launch");
        beforeLaunch_.push_back(cmd);
        return Outcome::Go;
    }
    if (quit_) return Broken(cmd, "the game has quit; nothing can follow");
    if (n.rfind("expect-", 0) == 0) return Expect(cmd);
    return Act(cmd);
}

// A seed or preference is just stored here and takes effect at the next Launch; a setting is
// overridden at once.
ScenarioRunner::Outcome ScenarioRunner::Setup(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    if (cmd.name == "seed") {
        long long v = 0;
        ParseIntStrict(a[0].text, v);
        // A negative seed wraps round: -1 becomes the largest 64-bit value. It is still a fixed
        // seed, so the run stays repeatable.
        options_.seed = static_cast<uint64_t>(v);
    } else if (cmd.name == "set-pref") {
        // The type word is not checked here; WritePendingPrefs stores as text whatever is neither
        // "int" nor "float".
        prefsToSet_.push_back({a[0].text, a[1].text, a[2].text});
    } else {
        // Scenario names use dashes where the settings table uses underscores.
        std::string name = a[0].text;
        // For example, "window-width" becomes "window_width".
        for (char& c : name)
            if (c == '-') c = '_';
        std::string error;
        if (!ty::Settings::Override(name, a[1].text, error)) return Broken(cmd, error);
    }
    return Outcome::Go;
}

// The assets directory is left empty in the options, so Start looks for it by itself.
ScenarioRunner::Outcome ScenarioRunner::Launch() {
    runtime_ = std::make_unique<Runtime>();
    RuntimeOptions ro;
    ro.headless = options_.headless;
    ro.dataDir = options_.dataDir;
    ro.seed = options_.seed;
    ro.screenshot = options_.screenshot;
    ro.window = options_.window;
    // The scenario's preferences are in the store, and service answers given before launch in
    // place, before the first frame reads either: the boot scene finds a store that a previous
    // launch could have left.
    Outcome early = Outcome::Go;
    // Capturing early by reference works because Start calls this before it returns. Runtime keeps
    // a copy of the options, callback included, and that copy must not be called once Launch is
    // over.
    ro.beforeFirstFrame = [this, &early] {
        // Start has installed its store by the time it calls back, so this is the new game's
        // store, already loaded from the data directory.
        WritePendingPrefs(ty::PlayerPrefs::store());
        for (const ScenarioCommand& cmd : beforeLaunch_)
            if (early == Outcome::Go) early = Service(cmd);
    };
    std::string error;
    if (!runtime_->Start(ro, error)) {
        Note("cannot start the game: " + error);
        return Outcome::Broken;
    }
    // Service has already printed its message, so the outcome is passed on without a second one.
    // Start carries on after such a failure, which is why it is looked at here.
    if (early != Outcome::Go) return early;
    // Start ended with a frame of no time that created the boot scene. This is the first real
    // frame, so the next command meets a scene that has started and updated.
    Step();
    return Outcome::Go;
}

void ScenarioRunner::WritePendingPrefs(ty::PrefStore& prefs) {
    for (const PendingPref& p : prefsToSet_) {
        if (p.type == "int") {
            long long v = 0;
            ParseIntStrict(p.value, v);
            prefs.SetInt(p.key, static_cast<int32_t>(v));
        } else if (p.type == "float") {
            double d = 0;
            ParseFloatStrict(p.value, d);
            prefs.SetFloat(p.key, static_cast<float>(d));
        } else {
            prefs.SetString(p.key, p.value);
        }
    }
    // Saved at once, so the file already holds these values when the boot scene runs, as it would
    // after an earlier launch. With nothing pending there is no save.
    if (!prefsToSet_.empty()) prefs.Save();
}

// Finds the scene object a target names, or returns null with the reason in why. A null with
// broken set is a mistake in the script that waiting cannot cure; a null without it means the
// object is not there now and may appear later. "wait-until" relies on this difference to decide
// between giving up and running another frame. On success why keeps its old text.
ty::GameObject* ScenarioRunner::Resolve(const std::string& text, std::string& why, bool& broken) {
    broken = false;
    ScenarioTarget t;
    if (!ParseScenarioTarget(text, t, why)) {
        broken = true;
        return nullptr;
    }
    ty::Engine& engine = runtime_->engine();
    // A target without a class is a plain object name, and the parser leaves that name in the
    // field part.
    if (t.className.empty()) {
        ty::GameObject* go = engine.FindObjectByName(t.field);
        if (!go) why = "there is no object named '" + t.field + "' in the loaded scenes";
        return go;
    }
    // Class and field are checked before looking for a live component, so a misspelt name is
    // reported as broken even while the scene that holds the component is not loaded.
    const ty::ClassInfo* info = ty::Inspector::Find(t.className);
    if (!info) {
        broken = true;
        why = "unknown class '" + t.className + "'";
        return nullptr;
    }
    const ty::FieldInfo* field = info->FindField(t.field);
    if (!field) {
        broken = true;
        why = t.className + " has no field '" + t.field + "'";
        return nullptr;
    }
    if (!field->isReference) {
        broken = true;
        why = t.className + "." + t.field + " does not refer to a scene object";
        return nullptr;
    }
    // A negative index means that none was given. An array without an index and a plain field with
    // one are both refused.
    if (field->isArray != (t.index >= 0)) {
        broken = true;
        why = field->isArray ? t.className + "." + t.field + " is an array: give an index"
                             : t.className + "." + t.field + " is not an array";
        return nullptr;
    }
    // A static field belongs to no component, so its accessors get a null self. For other fields a
    // missing component is not the script's mistake and broken stays false.
    ty::Component* self = field->isStatic ? nullptr : ty::Inspector::Resolve(t.className);
    if (!self && !field->isStatic) {
        why = "there is no " + t.className + " in the loaded scenes";
        return nullptr;
    }
    if (field->isArray) {
        // The length can be read only now, because an array may belong to the component just
        // found. With 3 entries the last valid index is 2.
        int len = field->length(self);
        if (t.index >= len) {
            broken = true;
            why = t.className + "." + t.field + " has " + std::to_string(len) + " entries, index " +
                  std::to_string(t.index) + " is out of range";
            return nullptr;
        }
    }
    ty::GameObject* go = field->resolve(self, t.index);
    if (!go) {
        // The handle text tells a reference that is null from one whose object no longer exists,
        // which are different problems for whoever reads the message.
        const std::string handle = field->handleText(self, t.index);
        why = handle == "null" ? text + " is not set" : text + " refers to " + handle + ", which is gone";
    }
    return go;
}

// The field named by the command's first argument (Class.field), with the component that holds
// it (none for a static field). `expected` names what was looked for, with %s for the class.
ScenarioRunner::Outcome ScenarioRunner::LookupField(const ScenarioCommand& cmd, const std::string& expected,
                                                    FieldAccess& out) {
    // The reason from the parser is not used: a target that yields no known class ends in the
    // message just below.
    std::string why;
    ParseScenarioTarget(cmd.args[0].text, out.target, why);
    const std::string& cls = out.target.className;
    const ty::ClassInfo* info = ty::Inspector::Find(cls);
    if (!info) return Broken(cmd, "unknown class '" + cls + "'");
    out.field = info->FindField(out.target.field);
    if (!out.field) return Broken(cmd, cls + " has no field '" + out.target.field + "'");
    out.self = out.field->isStatic ? nullptr : ty::Inspector::Resolve(cls);
    if (!out.self && !out.field->isStatic) {
        std::string e = expected;
        // The text passed as expected must contain "%s". Without it, find returns npos and replace
        // throws.
        e.replace(e.find("%s"), 2, cls);
        return Fail(cmd, e, "there is no " + cls + " in the loaded scenes");
    }
    return Outcome::Go;
}

// Carries out commands that act on the running game. Input is pushed first and a frame run after
// it, so the game sees each event in the frame that follows. Where Step or RunFor stops early,
// most branches simply return Go: Run reports a timeout itself, and after a quit Execute refuses
// any further action or expectation.
ScenarioRunner::Outcome ScenarioRunner::Act(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    const std::string& n = cmd.name;
    // The id is always 0, so that press, moves and release belong to one and the same pointer.
    auto pointer = [](ty::InputEvent::Type type, glm::vec2 p) {
        ty::InputEvent e{type};
        e.id = 0;
        e.position = p;
        ty::Input::Push(e);
    };

    if (n == "frames") {
        long long v = 0;
        ParseIntStrict(a[0].text, v);
        RunFrames(v);
    } else if (n == "wait") {
        RunFor(Seconds(a[0]));
    } else if (n == "wait-until") {
        bool wantActive = a[1].text == "active";
        double timeout = a.size() > 2 ? Seconds(a[2]) : 30.0;
        long long maxFrames = std::llround(timeout / kFrameStep);
        std::string why;
        // The state is tested before each step and once more after the last. With a limit of 2
        // frames there are three tests and two steps, so a target already in the wanted state
        // passes without a frame, and so does one that gets there in the final frame.
        for (long long f = 0;; ++f) {
            bool broken = false;
            ty::GameObject* go = Resolve(a[0].text, why, broken);
            // Waiting would not help here, so the command ends without using up its timeout.
            if (broken) return Broken(cmd, why);
            if (go && go->activeInHierarchy() == wantActive) break;
            if (go) why = a[0].text + " stayed " + (wantActive ? "inactive" : "active");
            if (f >= maxFrames || !Step())
                return Fail(cmd, a[0].text + " to become " + a[1].text + " within " +
                                     (a.size() > 2 ? a[2].text : std::string("30")) + " s",
                            why.empty() ? a[0].text + " did not" : why);
        }
    } else if (n == "wait-log") {
        double timeout = a.size() > 1 ? Seconds(a[1]) : 30.0;
        long long maxFrames = std::llround(timeout / kFrameStep);
        for (long long f = 0;; ++f) {
            // The search starts at the mark but does not move it, so an "expect-log" that follows
            // can still match the line that ended the wait.
            const auto& lines = ty::Log::Captured();
            bool found = false;
            for (size_t i = logMark_; i < lines.size() && !found; ++i)
                found = lines[i].text.find(a[0].text) != std::string::npos;
            if (found) break;
            if (f >= maxFrames || !Step())
                return Fail(cmd, "a log line containing " + Quote(a[0].text), "none appeared in time");
        }
    } else if (n == "tap" || n == "hold") {
        std::string why;
        bool broken = false;
        ty::GameObject* go = Resolve(a[0].text, why, broken);
        if (broken) return Broken(cmd, why);
        // There is no waiting here: the object must exist now. Put a "wait-until" before the tap
        // when it appears later.
        if (!go) return Fail(cmd, "to " + n + " " + a[0].text, why);
        glm::vec2 p;
        if (!ScenarioTapPoint(*go, p, why)) return Fail(cmd, "to " + n + " " + a[0].text, why);
        // The point is worked out once, and the release goes to the same place even if the object
        // moves meanwhile. The frame in between lets the press be handled before the release; a
        // hold adds its own duration to that one frame.
        pointer(ty::InputEvent::Type::PointerDown, p);
        if (!Step()) return Outcome::Go;
        if (n == "hold" && !RunFor(Seconds(a[1]))) return Outcome::Go;
        pointer(ty::InputEvent::Type::PointerUp, p);
        Step();
    } else if (n == "drag") {
        glm::vec2 p1(Seconds(a[0]), Seconds(a[1])), p2(Seconds(a[2]), Seconds(a[3]));
        // At least one step, so a drag of zero seconds still sends a move to the end point and
        // does not divide by zero.
        long long steps = std::max(1LL, std::llround(Seconds(a[4]) / kFrameStep));
        pointer(ty::InputEvent::Type::PointerDown, p1);
        if (!Step()) return Outcome::Go;
        for (long long i = 1; i <= steps; ++i) {
            // Counting from 1 makes the last move land on p2: 4 steps give 0.25, 0.5, 0.75 and 1.
            // The release then happens where the pointer already is.
            float t = static_cast<float>(i) / static_cast<float>(steps);
            pointer(ty::InputEvent::Type::PointerMove, p1 + (p2 - p1) * t);
            if (!Step()) return Outcome::Go;
        }
        pointer(ty::InputEvent::Type::PointerUp, p2);
        Step();
    } else if (n == "key") {
        // The key is down for one frame plus the given duration, so even a duration of 0 is held
        // for a frame.
        ty::InputEvent down{ty::InputEvent::Type::KeyDown};
        down.key = a[0].text;
        ty::Input::Push(down);
        if (!Step()) return Outcome::Go;
        if (!RunFor(Seconds(a[1]))) return Outcome::Go;
        ty::InputEvent up{ty::InputEvent::Type::KeyUp};
        up.key = a[0].text;
        ty::Input::Push(up);
        Step();
    } else if (n == "tilt") {
        ty::InputEvent e{ty::InputEvent::Type::Accelerometer};
        e.vector = glm::vec3(Seconds(a[0]), Seconds(a[1]), Seconds(a[2]));
        // No frame is run, so the reading waits for the next command that runs one.
        ty::Input::Push(e);
    } else if (n == "call") {
        ScenarioTarget t;
        std::string why;
        ParseScenarioTarget(a[0].text, t, why);
        const ty::ClassInfo* info = ty::Inspector::Find(t.className);
        if (!info) return Broken(cmd, "unknown class '" + t.className + "'");
        const ty::OpInfo* op = info->FindOp(t.field);
        if (!op) return Broken(cmd, t.className + " has no operation '" + t.field + "'");
        ty::OpArg arg;
        bool given = a.size() > 1;
        // The argument must fit the kind the operation declares. A quoted 5 is text and is refused
        // where an int is wanted, whereas a string operation takes its argument quoted or bare.
        switch (op->arg) {
            case ty::ArgKind::None:
                if (given) return Broken(cmd, a[0].text + " takes no argument");
                break;
            case ty::ArgKind::Int: {
                long long v = 0;
                if (!given || a[1].quoted || !ParseIntStrict(a[1].text, v))
                    return Broken(cmd, a[0].text + " takes an int argument");
                arg = static_cast<int>(v);
                break;
            }
            case ty::ArgKind::String:
                if (!given) return Broken(cmd, a[0].text + " takes a string argument");
                arg = a[1].text;
                break;
            case ty::ArgKind::Bool:
                if (!given || a[1].quoted || (a[1].text != "true" && a[1].text != "false"))
                    return Broken(cmd, a[0].text + " takes true or false");
                arg = a[1].text == "true";
                break;
        }
        // Looked up after the argument checks, so a wrong argument is reported as broken whether
        // or not the component is loaded. A missing component is a failed expectation instead.
        ty::Component* self = ty::Inspector::Resolve(t.className);
        if (!self) return Fail(cmd, "a live " + t.className + " to call " + t.field + " on", "there is none");
        if (!ty::Inspector::Call(*self, t.field, arg, why)) return Broken(cmd, why);
    } else if (n == "set") {
        FieldAccess f;
        if (Outcome o = LookupField(cmd, "a live %s to set the field on", f); o != Outcome::Go) return o;
        std::string why;
        if (!f.field->setText(f.self, a[1].text, why)) return Broken(cmd, why);
    } else if (n == "screenshot") {
        if (runtime_->headless() || !runtime_->RequestScreenshot(a[0].text)) {
            Note("screenshot " + a[0].text + " skipped: headless run");
        } else {
            // The request is for the next drawn frame, so one has to run before the following
            // command changes what is on screen.
            Step();
        }
    } else if (n == "quit") {
        ty::Application::Quit();
        Step();
        // Step normally sees the quit and shuts down. If it stopped before that, at the wall-clock
        // limit for instance, the shutdown is done here.
        if (!quit_) {
            quit_ = true;
            runtime_->Shutdown();
        }
        return Outcome::Ended;
    } else if (n == "crash") {
        Note("crash");
        std::cout.flush();
        std::fflush(nullptr);
        // Ends the process without destructors or Shutdown, so preferences not yet saved are lost,
        // as in a real crash. _exit does not flush the streams either, hence the flushes above.
        // The exit code is 0, and the rest of the script never runs.
        _exit(0);
    } else if (n == "autopilot") {
        // Drives the current level until it is won or failed, or the timeout passes (a timeout
        // is reported, not failed: the expectations that follow say what should have happened).
        const double timeout = a.empty() ? 180.0 : Seconds(a[0]);
        Autopilot* pilot = Autopilot::EngageOnCurrentLevel();
        if (!pilot) return Fail(cmd, "a level being played", "there is none");
        const long long maxFrames = std::llround(timeout / kFrameStep);
        long long f = 0;
        // The outcome is 0 while the level is undecided, positive when won and negative when
        // failed. If the game quits during the drive, the scenario ends there as a pass.
        for (; f < maxFrames && Autopilot::LevelOutcome() == 0; ++f)
            if (!Step()) return Outcome::Ended;
        const int outcome = Autopilot::LevelOutcome();
        // Logged, so that expect-log can check it.
        ty::Log::Info(std::string("autopilot: ") + (outcome > 0 ? "won" : outcome < 0 ? "failed" : "timed out") +
             " after " + std::to_string(static_cast<int>(std::lround(f * kFrameStep))) + " s");
        // A pilot already marked for destruction is left alone; otherwise it is disabled so that
        // it does not go on into the next commands.
        if (pilot->IsDestroyRequested()) return Outcome::Go;
        pilot->SetEnabled(false);
    } else if (n == "ad" || n == "remote-config" || n == "analytics") {
        Outcome o = Service(cmd);
        // A network's answer is handled on the main thread: the next frame shows its effect.
        if (o == Outcome::Go && n == "ad") Step();
        return o;
    }
    return Outcome::Go;
}

// Passes on the folder of the script along with the command. A script named without a folder has
// an empty parent path, which becomes ".".
ScenarioRunner::Outcome ScenarioRunner::Service(const ScenarioCommand& cmd) {
    const std::string dir = std::filesystem::path(script_.file).parent_path().string();
    ServiceOutcome o = RunServiceCommand(cmd, dir.empty() ? "." : dir);
    switch (o.kind) {
        case ServiceOutcome::Kind::Done: return Outcome::Go;
        case ServiceOutcome::Kind::Broken: return Broken(cmd, o.text);
        case ServiceOutcome::Kind::Failed: break;
    }
    // Not sent through Fail, because the service's text is already the whole sentence after
    // "expected", and Fail would add a "but" of its own.
    Note(script_.file + ":" + std::to_string(cmd.line) + ": expected " + o.text);
    return Outcome::Failed;
}

// Compares the game's present state with what the command says. No frame is run here, so a check
// sees what the last action left behind, and the log mark is the one thing it changes.
ScenarioRunner::Outcome ScenarioRunner::Expect(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    const std::string& n = cmd.name;
    if (n == "expect-log" || n == "expect-no-log") {
        const auto& lines = ty::Log::Captured();
        for (size_t i = logMark_; i < lines.size(); ++i) {
            if (lines[i].text.find(a[0].text) == std::string::npos) continue;
            if (n == "expect-no-log")
                return Fail(cmd, "no log line containing " + Quote(a[0].text),
                            "found " + Quote(lines[i].text));
            // Moving past the match makes successive "expect-log" commands match in order: a hit
            // on entry 7 sets the mark to 8, and the same line cannot serve twice. "expect-no-log"
            // searches from the mark too but leaves it in place.
            logMark_ = i + 1;
            return Outcome::Go;
        }
        if (n == "expect-log")
            return Fail(cmd, "a log line containing " + Quote(a[0].text), "there is none since the mark");
        return Outcome::Go;
    }
    if (n == "expect-pref" || n == "expect-saved") {
        std::string actual;
        bool present = false;
        if (n == "expect-pref") {
            present = runtime_->prefs().GetAsText(a[0].text, actual);
        } else {
            // Read from the file each time rather than from the store in memory, so a value that
            // was set but not yet saved does not count.
            std::map<std::string, ty::PrefStore::Value> saved;
            std::string error;
            const std::string& file = runtime_->prefs().path();
            // No file yet is an empty saved store, not a failure.
            if (!std::filesystem::exists(file) || ty::PrefStore::ReadFile(file, saved, error)) {
                auto it = saved.find(a[0].text);
                if (it != saved.end()) {
                    present = true;
                    actual = ty::PrefStore::ValueText(it->second);
                }
            } else {
                return Fail(cmd, a[0].text + " = " + a[1].text + " in the saved file", error);
            }
        }
        const std::string where = n == "expect-pref" ? "" : " on disk";
        // Unquoted, absent is a keyword; in quotes it is an ordinary value to compare with.
        if (a[1].text == "absent" && !a[1].quoted) {
            if (present) return Fail(cmd, a[0].text + " absent" + where, "it holds " + Quote(actual));
            return Outcome::Go;
        }
        if (!present) return Fail(cmd, a[0].text + " = " + a[1].text + where, "it is absent");
        if (!SameValue(actual, a[1].text))
            return Fail(cmd, a[0].text + " = " + a[1].text + where, "it holds " + Quote(actual));
        return Outcome::Go;
    }
    if (n == "expect-active" || n == "expect-text" || n == "expect-interactable") {
        std::string why;
        bool broken = false;
        ty::GameObject* go = Resolve(a[0].text, why, broken);
        if (broken) return Broken(cmd, why);
        std::string expected = a[0].text + (n == "expect-text" ? " to show " + Quote(a[1].text)
                                            : n == "expect-active" ? " active = " + a[1].text
                                                                   : " interactable = " + a[1].text);
        // A missing object fails even when the expected state is false: not being there is not the
        // same as being inactive.
        if (!go) return Fail(cmd, expected, why);
        if (n == "expect-active") {
            bool want = a[1].text == "true";
            if (go->activeInHierarchy() != want)
                return Fail(cmd, expected, std::string("it is ") + (want ? "inactive" : "active"));
        } else if (n == "expect-text") {
            std::string text;
            if (!ScenarioLabelText(*go, text)) return Fail(cmd, expected, "it has no text label");
            // Labels are compared character by character, without the numeric leniency of
            // SameValue: "1" does not match "1.0".
            if (text != a[1].text) return Fail(cmd, expected, "it shows " + Quote(text));
        } else {
            bool on = false;
            if (!ScenarioInteractable(*go, on)) return Fail(cmd, expected, "it is not a control");
            if (on != (a[1].text == "true"))
                return Fail(cmd, expected, std::string("it is ") + (on ? "interactable" : "not interactable"));
        }
        return Outcome::Go;
    }
    if (n == "expect-field") {
        FieldAccess f;
        if (Outcome o = LookupField(cmd, "%s to hold the value", f); o != Outcome::Go) return o;
        const ScenarioTarget& t = f.target;
        const ty::FieldInfo* field = f.field;
        std::string actual = field->getText(f.self);
        // Without an index an array is compared as its whole printed text. With one, index 1 of
        // "[3, 5]" gives "5".
        if (t.index >= 0) {
            if (!field->isArray) return Broken(cmd, a[0].text + " is not an array");
            // Arrays print as "[a, b]"; pick entry i.
            std::vector<std::string> items;
            ty::detail::SplitArrayText(actual, items);
            if (static_cast<size_t>(t.index) >= items.size())
                return Broken(cmd, a[0].text + ": index out of range");
            actual = items[static_cast<size_t>(t.index)];
        }
        if (!SameValue(actual, a[1].text))
            return Fail(cmd, a[0].text + " = " + a[1].text, "it is " + Quote(actual));
        return Outcome::Go;
    }
    if (n == "expect-timescale") {
        double want = Seconds(a[0]);
        double have = ty::Time::timeScale();
        if (std::fabs(have - want) > 1e-6) {
            std::ostringstream s;
            s << have;
            return Fail(cmd, "time scale " + a[0].text, "it is " + s.str());
        }
        return Outcome::Go;
    }
    if (n == "expect-scene") {
        long long want = 0;
        ParseIntStrict(a[0].text, want);
        if (!ty::SceneManager::HasActiveScene())
            return Fail(cmd, "scene " + a[0].text, "no scene is active");
        int have = ty::SceneManager::GetActiveScene().buildIndex();
        if (have != want) return Fail(cmd, "scene " + a[0].text, "scene " + std::to_string(have) + " is active");
        return Outcome::Go;
    }
    if (n == "expect-opened-url") {
        const auto& urls = ty::Application::openedUrls();
        if (a[0].text == "none" && !a[0].quoted) {
            if (!urls.empty()) return Fail(cmd, "no URL opened", Quote(urls.back()) + " was opened");
            return Outcome::Go;
        }
        if (urls.empty()) return Fail(cmd, "an opened URL starting with " + Quote(a[0].text), "none was opened");
        // Looks at the last opened URL alone, and the expected text has to be its beginning.
        if (urls.back().rfind(a[0].text, 0) != 0)
            return Fail(cmd, "the last opened URL to start with " + Quote(a[0].text),
                        "it is " + Quote(urls.back()));
        return Outcome::Go;
    }
    if (n == "expect-no-errors") {
        // Searches the whole capture, not just the part after the mark, so an error logged during
        // launch still counts.
        for (const auto& line : ty::Log::Captured())
            if (line.level == ty::LogLevel::Error) return Fail(cmd, "no error logged", "found " + Quote(line.text));
        return Outcome::Go;
    }
    if (n == "expect-shown") {
        bool shown = false;
        ServiceOutcome o = IsShown(a[0].text, shown);
        if (o.kind == ServiceOutcome::Kind::Broken) return Broken(cmd, o.text);
        const bool want = a[1].text == "true";
        if (shown != want)
            return Fail(cmd, a[0].text + (want ? " on screen" : " not on screen"), shown ? "it is shown" : "it is not");
        return Outcome::Go;
    }
    return Broken(cmd, "unknown command '" + n + "'");
}

}  // namespace app
