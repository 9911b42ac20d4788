#pragma once
// Plays a scenario file against a real Runtime (see the scenario format in docs): exit 0 when every
// expectation held, 1 at the first failed one, 2 for a file or command that cannot be run.
#include <chrono>
#include <memory>
#include <string>

#include "app/Runtime.h"
#include "app/ScenarioScript.h"

namespace ty {
class Component;
class GameObject;
struct FieldInfo;
}

namespace app {

struct ScenarioOptions {
    bool headless = true;
    std::string dataDir;
    uint64_t seed = 1;
    std::string screenshot;
    double timeoutSeconds = 300;  // wall clock; a run past it fails (exit 1)
    ty::WindowRequest window;     // --window, --fullscreen (windowed runs)
};

int RunScenarioFile(const std::string& path, const ScenarioOptions& options);

class ScenarioRunner {
public:
    ScenarioRunner(ScenarioScript script, ScenarioOptions options);
    ~ScenarioRunner();
    int Run();

    // Scenario frames always advance by this much unscaled time, so runs repeat exactly.
    static constexpr float kFrameStep = 1.0f / 60.0f;

private:
    enum class Outcome { Go, Passed, Failed, Broken, Ended };
    Outcome Execute(const ScenarioCommand& cmd);
    Outcome Setup(const ScenarioCommand& cmd);
    Outcome Launch();
    void WritePendingPrefs(ty::PrefStore& prefs);
    Outcome Act(const ScenarioCommand& cmd);
    Outcome Expect(const ScenarioCommand& cmd);
    Outcome Service(const ScenarioCommand& cmd);

    // Runs one frame; false when the game asked to quit (the run then ends).
    bool Step();
    bool RunFrames(long long n);
    bool RunFor(double seconds);

    // Resolves a target to a scene object. Broken (exit 2) for names the game cannot have
    // (unknown class or field); nullptr with `why` when it does not resolve yet.
    ty::GameObject* Resolve(const std::string& text, std::string& why, bool& broken);

    struct FieldAccess {
        ScenarioTarget target;
        const ty::FieldInfo* field = nullptr;
        ty::Component* self = nullptr;
    };
    Outcome LookupField(const ScenarioCommand& cmd, const std::string& expected, FieldAccess& out);

    Outcome Fail(const ScenarioCommand& cmd, const std::string& expected, const std::string& but);
    Outcome Broken(const ScenarioCommand& cmd, const std::string& reason);
    void Note(const std::string& text);

    ScenarioScript script_;
    ScenarioOptions options_;
    std::unique_ptr<Runtime> runtime_;
    size_t logMark_ = 0;
    struct PendingPref { std::string key, type, value; };
    std::vector<PendingPref> prefsToSet_;
    std::vector<std::pair<std::string, std::string>> settingsToSet_;
    std::vector<ScenarioCommand> beforeLaunch_;
    bool quit_ = false;
    std::chrono::steady_clock::time_point started_;
    bool timedOut_ = false;  // the wall-clock limit passed: the run fails
};

}  // namespace app
