// Content built on first activation: a lazily built course is the course an eager build makes
// (same objects, poses, components, and they work: after a second of play every object stands
// where the eager course's does), its components wake once with their fields set, and a level
// the player never enters holds nothing but its start point.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "level_play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsModule.h"
#include "scenes/LazyContent.h"
#include "content/LevelFile.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

// One object of a course, as a player and the other components see it.
struct Node {
    std::string path, tag;
    bool activeSelf = false, activeInHierarchy = false;
    glm::vec3 localPosition{0.0f}, localEuler{0.0f}, localScale{1.0f}, worldPosition{0.0f};
    std::vector<std::string> components;  // class name, "(off)" when disabled
};

void Collect(ty::GameObject& go, const std::string& parent, std::vector<Node>& out) {
    Node n;
    n.path = parent.empty() ? go.name() : parent + "/" + go.name();
    n.tag = go.tag();
    n.activeSelf = go.activeSelf();
    n.activeInHierarchy = go.activeInHierarchy();
    n.localPosition = go.transform().localPosition();
    n.localEuler = go.transform().localEulerAngles();
    n.localScale = go.transform().localScale();
    n.worldPosition = go.transform().position();
    for (auto& c : go.components())
        if (!dynamic_cast<LazyContent*>(c.get())) n.components.push_back(c->ClassName() + (c->enabled() ? "" : "(off)"));
    out.push_back(n);
    for (ty::Transform* child : go.transform().children()) Collect(child->gameObject(), n.path, out);
}

bool Near(glm::vec3 a, glm::vec3 b, float tolerance) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance))); }

// A course in a fresh engine with physics, built one way, switched on and played for `frames`.
std::vector<Node> PlayedCourse(const content::LevelEntry& level, int index, bool lazy, int frames) {
    auto engine = std::make_unique<ty::Engine>();
    engine->AddModule(std::make_unique<ty::PhysicsModule>(*engine));
    ty::SceneManager::SetBuildScene(0, "course", [](ty::Scene&) {});
    ty::SceneManager::LoadScene(0);
    engine->Frame(1.0f / 60.0f);
    ty::Scene& scene = ty::SceneManager::GetActiveScene();
    ty::GameObject* root = nullptr;
    if (lazy) {
        root = &content::CreateLevelRoot(scene, level, index);
        root->AddComponent<LazyContent>([&level](ty::GameObject& r) { content::BuildLevelCourseInto(r, level); });
    } else {
        root = &content::BuildLevelCourse(scene, level, index);
    }
    // As the level controller does: every course off, then the one played on.
    root->SetActive(false);
    root->SetActive(true);
    for (int f = 0; f < frames; ++f) engine->Frame(1.0f / 60.0f);
    std::vector<Node> nodes;
    Collect(*root, "", nodes);
    return nodes;
}

TEST(LazyCourse, EveryShippedCourseBuiltOnActivationIsTheEagerlyBuiltCourse) {
    ty::Log::SetConsole(false);
    std::vector<content::LevelEntry> levels;
    std::string error;
    ASSERT_TRUE(content::LoadAllLevels(app::FindAssetsDir() + "/levels", levels, error)) << error;
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].file);
        const int index = static_cast<int>(i);
        // A second of play: movers move, knockable props settle, triggers arm.
        const std::vector<Node> eager = PlayedCourse(levels[i], index, false, 60);
        const std::vector<Node> lazy = PlayedCourse(levels[i], index, true, 60);
        ASSERT_GT(eager.size(), 2u) << "a course holds more than its root and start point";
        ASSERT_EQ(lazy.size(), eager.size());
        for (size_t k = 0; k < eager.size(); ++k) {
            const Node &e = eager[k], &l = lazy[k];
            SCOPED_TRACE(e.path);
            EXPECT_EQ(l.path, e.path);
            EXPECT_EQ(l.tag, e.tag);
            EXPECT_EQ(l.activeSelf, e.activeSelf);
            EXPECT_EQ(l.activeInHierarchy, e.activeInHierarchy);
            EXPECT_TRUE(Near(l.localPosition, e.localPosition, 1e-3f));
            EXPECT_TRUE(Near(l.localEuler, e.localEuler, 1e-2f));
            EXPECT_TRUE(Near(l.localScale, e.localScale, 1e-4f));
            EXPECT_TRUE(Near(l.worldPosition, e.worldPosition, 1e-3f));
            EXPECT_EQ(l.components, e.components);
        }
    }
}

// Records what it saw when it woke: the field set after AddComponent, and how often.
struct WakeProbe : ty::Component {
    int value = 0;
    int valueAtAwake = -1;
    int awakes = 0, enables = 0;
    void Awake() override {
        ++awakes;
        valueAtAwake = value;
    }
    void OnEnable() override { ++enables; }
};

class LazyContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<ty::Engine>();
        ty::SceneManager::SetBuildScene(0, "lazy", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        engine->Frame(1.0f / 60.0f);
    }
    // A root (off) whose content is one child with a probe whose field is set after adding it.
    ty::GameObject& LazyRoot() {
        ty::GameObject& root = ty::SceneManager::GetActiveScene().CreateObject("Root");
        root.SetActive(false);
        root.CreateChild("Kept");
        root.AddComponent<LazyContent>([this](ty::GameObject& r) {
            ++builds;
            ty::GameObject& child = r.CreateChild("Built");
            probe = &child.AddComponent<WakeProbe>();
            probe->value = 7;
        });
        return root;
    }
    std::unique_ptr<ty::Engine> engine;
    WakeProbe* probe = nullptr;
    int builds = 0;
};

TEST_F(LazyContentTest, TheFirstActivationBuildsOnceAndWakesTheContentOnceWithItsFieldsSet) {
    ty::GameObject& root = LazyRoot();
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(builds, 0) << "nothing is built while the root stays off";
    EXPECT_EQ(root.transform().childCount(), 1);

    root.SetActive(true);
    ASSERT_EQ(builds, 1);
    ASSERT_TRUE(probe);
    EXPECT_TRUE(root.activeSelf() && probe->gameObject().activeInHierarchy());
    EXPECT_EQ(probe->valueAtAwake, 7) << "woke before its fields were set";
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 1);
    ASSERT_EQ(root.transform().childCount(), 2);
    EXPECT_EQ(root.transform().GetChild(0)->gameObject().name(), "Kept");
    EXPECT_EQ(root.transform().GetChild(1)->gameObject().name(), "Built");

    root.SetActive(false);
    root.SetActive(true);
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(builds, 1) << "shown again, not rebuilt";
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 2);
}

TEST_F(LazyContentTest, BuildingAnInactiveRootOnRequestLeavesItOffAndAsleep) {
    ty::GameObject& root = LazyRoot();
    root.GetComponent<LazyContent>()->Build();
    ASSERT_EQ(builds, 1);
    EXPECT_FALSE(root.activeSelf());
    EXPECT_EQ(probe->awakes, 0);
    root.SetActive(true);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->valueAtAwake, 7);
}

// The real level scene on a shipped level: the other levels' roots hold only their start point
// (the controller places the truck there), so they cost no objects, drawing or physics.
class LazyLevelScene : public RealLevelScene {
public:
    LazyLevelScene() {
        level = 2;
        testCourses = false;
    }
};

TEST_F(LazyLevelScene, OnlyTheLevelPlayedIsBuilt) {
    ASSERT_TRUE(GameManager::Instance);
    GameManager& gm = *GameManager::Instance;
    ASSERT_EQ(gm.currentLevelNumber, 2);
    ASSERT_EQ(gm.AllLevels.size(), content::Levels().size());
    for (size_t i = 0; i < gm.AllLevels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        ty::GameObject& root = *gm.AllLevels[i];
        EXPECT_EQ(root.name(), "Level " + std::to_string(i + 1));
        EXPECT_EQ(gm.playerStartPostion[i]->gameObject().name(), "StartPoint");
        EXPECT_EQ(&gm.playerStartPostion[i]->parent()->gameObject(), &root);
        auto* lazy = root.GetComponent<LazyContent>();
        ASSERT_TRUE(lazy);
        if (i == 2) {
            EXPECT_TRUE(lazy->built());
            EXPECT_TRUE(root.activeSelf());
            EXPECT_TRUE(root.transform().Find("FinishPoint"));
        } else {
            EXPECT_FALSE(lazy->built());
            EXPECT_FALSE(root.activeSelf());
            EXPECT_EQ(root.transform().childCount(), 1) << "holds only its start point";
            EXPECT_EQ(root.components().size(), 1u);
        }
    }
}

}  // namespace
}  // namespace tytest
