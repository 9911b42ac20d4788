// Button bindings are looked up when their scene is built: a name that the inspector table does
// not hold fails the build, naming the class and the operation, instead of the first tap.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/ui/Button.h"
#include "scenes/BuildList.h"
#include "scenes/ui/Widgets.h"

// The inspector table names classes as written at global scope.
struct BindProbe : ty::Component {
    int pings = 0, added = 0;
    void Ping() { ++pings; }
    void Add(int n) { added += n; }
};
struct Untabled : ty::Component {};

TY_REFLECT(BindProbe) {
    r.Op("Ping", &BindProbe::Ping);
    r.Op("Add", &BindProbe::Add);
}

namespace tytest {
namespace {

TEST(SceneBindings, ABindingThatDoesNotFitTheTableThrowsNamingClassAndOperation) {
    ty::Log::SetConsole(false);
    ty::Engine engine;
    ty::GameObject& go = ty::SceneManager::GetActiveScene().CreateObject("probe");
    auto& probe = go.AddComponent<BindProbe>();
    auto& untabled = go.AddComponent<Untabled>();
    auto& button = go.CreateChild("Play").AddComponent<ty::Button>();
    struct Case {
        ty::Component* target;
        const char* op;
        ty::OpArg arg;
        std::string error;
    };
    const Case cases[] = {
        {&probe, "Pnig", {}, "button 'Play' bound to 'Pnig': BindProbe has no operation 'Pnig'"},
        {&probe, "Add", {}, "button 'Play' bound to 'Add': BindProbe.Add takes an int argument, given no argument"},
        {&probe, "Ping", true, "button 'Play' bound to 'Ping': BindProbe.Ping takes no argument, given a bool argument"},
        {&untabled, "Ping", {}, "button 'Play' bound to 'Ping': class Untabled has no inspector table"},
    };
    for (const Case& c : cases) {
        try {
            scenes::ui::Bind(button, *c.target, c.op, c.arg);
            ADD_FAILURE() << c.op << ": bound";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    EXPECT_EQ(button.onClick.listenerCount(), 0);

    // Bindings that fit run on each click, and stop once their target is gone.
    scenes::ui::Bind(button, probe, "Ping");
    scenes::ui::Bind(button, probe, "Add", 3);
    button.onClick.Invoke();
    button.onClick.Invoke();
    EXPECT_EQ(probe.pings, 2);
    EXPECT_EQ(probe.added, 6);
    ty::Destroy(probe);
    engine.Frame(1.0f / 60.0f);
    button.onClick.Invoke();
    ty::Log::SetConsole(true);
}

// The game's own scenes, built by the game's builders: each one commits, and nothing in its
// build (a misspelt binding among them) was refused.
class RealScenes : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ty::Settings::LoadFile(app::FindAssetsDir() + "/settings.json", error)) << error;
        dir = std::filesystem::temp_directory_path() / ("ty_bindings_" + std::to_string(::getpid()));
        app::RuntimeOptions o;
        o.dataDir = dir.string();
        ASSERT_TRUE(runtime.Start(o, error)) << error;
    }
    void TearDown() override {
        runtime.Shutdown();
        std::filesystem::remove_all(dir);
    }
    void ExpectBuilt(int index) {
        ty::Log::ClearCapture();
        ty::SceneManager::LoadScene(index);
        for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60.0f);
        for (const auto& l : ty::Log::Captured())
            EXPECT_EQ(l.text.find("SceneManager"), std::string::npos) << l.text;
        EXPECT_EQ(ty::SceneManager::GetActiveScene().buildIndex(), index);
    }
    std::filesystem::path dir;
    app::Runtime runtime;
};

TEST_F(RealScenes, MenuAndLevelScenesBuildWithEveryBindingResolved) {
    ExpectBuilt(scenes::kMenuSceneIndex);
    ExpectBuilt(scenes::kLevelSceneIndex);
    ExpectBuilt(scenes::kMenuSceneIndex);
}

}  // namespace
}  // namespace tytest
