/*
 * Follows scenes from registration through loading and commit to unloading. The fixture registers
 * builders under the indices 0 to 2; a load request is queued, and later step() calls build the
 * scene and swap it in. Objects marked with DontDestroyOnLoad move to a persistent scene and
 * outlive the swap. The tests count frames exactly, since progress, activation and the resuming of
 * routines each fall in a particular one.
 */
#include "CoreFixture.h"

namespace ty::test {
namespace {

using Strings = std::vector<std::string>;

// Adds nothing to Tracer; a type of its own lets the searches by type tell these components from
// plain Tracers.
struct Marker : Tracer {
    using Tracer::Tracer;
};
// None of the registered scenes uses this type, so the search test finds only what it creates
// itself.
struct Other : Tracer {
    using Tracer::Tracer;
};

class ScenesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        SceneManager::SetBuildScene(0, "boot", [](Scene& s) {
            GameObject& keeper = s.CreateObject("keeper");
            keeper.AddComponent<Tracer>("keeper");
            keeper.CreateChild("keeperChild").AddComponent<Tracer>("keeperChild");
            // The keeper is marked while its scene is still being built, and its child goes with
            // it.
            DontDestroyOnLoad(keeper);
        });
        SceneManager::SetBuildScene(1, "menu", [](Scene& s) {
            s.CreateObject("menuA").AddComponent<Marker>("menuA");
            s.CreateObject("menuB").AddComponent<Tracer>("menuB");
        });
        SceneManager::SetBuildScene(2, "level", [](Scene& s) {
            s.CreateObject("levelA").AddComponent<Tracer>("levelA");
            s.CreateObject("levelB").AddComponent<Marker>("levelB");
        });
    }
};

TEST_F(ScenesTest, SyncLoadCommitsInTheNextFrameAndAwakensInCreationOrder) {
    SceneManager::LoadScene(1);
    // The request alone changes nothing. The index is -1 because the starting scene doesn't come
    // from a registered builder.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
    step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
    EXPECT_EQ(Trace(), (Strings{"menuA.Awake", "menuA.OnEnable", "menuB.Awake", "menuB.OnEnable"}));
    // The committing frame ran only Awake and OnEnable, so Start needs this further step.
    step();
    EXPECT_EQ(Only("Start"), (Strings{"menuA.Start", "menuB.Start"}));
}

TEST_F(ScenesTest, AsyncLoadReportsProgressWaitsForActivationAndKeepsPersistentObjects) {
    SceneManager::LoadScene(0);
    step();
    SceneManager::LoadScene(1);
    step(2);
    // A Ref tests false once its object is destroyed, which lets the test ask about menuA after
    // its scene has gone.
    Ref<GameObject> keeper(engine->FindObjectByName("keeper"));
    Ref<GameObject> menuA(engine->FindObjectByName("menuA"));
    ASSERT_TRUE(keeper);
    ASSERT_TRUE(menuA);
    EXPECT_EQ(&keeper->scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(keeper->transform().childCount(), 1);

    auto op = SceneManager::LoadSceneAsync(2);
    // Set before the first step, so the load can never commit by itself and progress has to stop
    // at 0.9.
    op->allowSceneActivation = false;
    Trace().clear();
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        step();
        seen.push_back(op->progress());
        EXPECT_FALSE(op->isDone());
    }
    // Progress grows by 0.3 a frame for three frames and then holds for as long as activation is
    // refused.
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    // The staged scene is built but silent and invisible to searches.
    EXPECT_EQ(Count("levelA.Awake"), 0);
    // levelB in the staged scene is a Marker too, so a search that looked there could return the
    // wrong one.
    EXPECT_EQ(FindObjectOfType<Marker>()->id(), "menuA");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);

    // Nothing is left to build, so the next frame commits: menuA is destroyed and the level's
    // objects awaken.
    op->allowSceneActivation = true;
    step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_FALSE(menuA);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(Count("menuA.OnDestroy"), 1);
    // Neither the kept object nor its child may be destroyed by the swap.
    EXPECT_EQ(Count("keeper.OnDestroy") + Count("keeperChild.OnDestroy"), 0);
    EXPECT_EQ(Only("Awake"), (Strings{"levelA.Awake", "levelB.Awake"}));
    EXPECT_EQ(FindObjectOfType<Marker>()->id(), "levelB");

    std::vector<Scene*> loaded = engine->LoadedScenes();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], &SceneManager::PersistentScene());
    EXPECT_EQ(loaded[1], &SceneManager::GetActiveScene());
    step();
    EXPECT_GT(Count("keeper.Update"), 0);
}

TEST_F(ScenesTest, RoutineAwaitingALoadResumesAfterTheCommit) {
    struct Loader : Component {
        int phase = 0;
        // No scene in these tests has the index -5, so a routine that never got this far can't
        // pass by accident.
        int activeIndexAfter = -5;
        Routine Load() {
            auto op = SceneManager::LoadSceneAsync(1);
            phase = 1;
            co_await op;
            phase = 2;
            activeIndexAfter = SceneManager::GetActiveScene().buildIndex();
        }
    };
    // The load unloads the active scene, so the host lives in the persistent one; otherwise it
    // would be destroyed while its routine waits.
    GameObject& host = SceneManager::PersistentScene().CreateObject("host");
    auto& l = host.AddComponent<Loader>();
    l.StartRoutine(l.Load(), "Load");
    // StartRoutine runs the body at once, up to its first co_await.
    EXPECT_EQ(l.phase, 1);
    step(4);  // 0.3, 0.6, 0.9, commit
    EXPECT_EQ(l.phase, 1);
    // The commit falls in the fourth frame and the routine resumes only in the fifth, when the new
    // scene is already active.
    step();
    EXPECT_EQ(l.phase, 2);
    EXPECT_EQ(l.activeIndexAfter, 1);
}

TEST_F(ScenesTest, LoadsRequestedTogetherRunInOrder) {
    auto first = SceneManager::LoadSceneAsync(1);
    auto second = SceneManager::LoadSceneAsync(2);
    // One load takes four frames: three of progress and one to commit. The second starts only
    // after the first, so it is done after eight.
    step(4);
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(second->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    step(4);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
}

TEST_F(ScenesTest, UnknownBuildIndexThrowsAndQueuesNothing) {
    // The bad index is reported to the caller at once, and the five frames after it show that no
    // load was left in the queue.
    EXPECT_THROW(SceneManager::LoadSceneAsync(42), std::out_of_range);
    step(5);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
}

TEST_F(ScenesTest, BrokenBuilderKeepsTheCurrentScene) {
    SceneManager::SetBuildScene(3, "broken", [](Scene& s) {
        // Created before the throw, so the builder fails with a half-made scene. That half.Awake
        // never runs shows the scene was dropped without going live.
        s.CreateObject("half").AddComponent<Tracer>("half");
        throw std::runtime_error("missing level file");
    });
    SceneManager::LoadScene(1);
    step();
    SceneManager::LoadScene(3);
    step(3);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    // The error names the registered scene, "broken", rather than its index.
    EXPECT_EQ(Errors(), Strings{"error: SceneManager.LoadScene(broken): missing level file"});
    EXPECT_EQ(Count("half.Awake"), 0);
    EXPECT_GT(Count("menuA.Update"), 0);
}

TEST_F(ScenesTest, ChildParentedBelowAKeptObjectIsKeptToo) {
    SceneManager::LoadScene(1);
    step();
    GameObject& hud = scene().CreateObject("hud");
    DontDestroyOnLoad(hud);
    GameObject& label = scene().CreateObject("label");
    label.AddComponent<Tracer>("label");
    // The label was never marked itself; parenting it below a kept object is enough to move it to
    // the persistent scene.
    label.transform().SetParent(&hud.transform());
    EXPECT_EQ(&label.scene(), &SceneManager::PersistentScene());
    SceneManager::LoadScene(2);
    step(2);
    EXPECT_EQ(Count("label.OnDestroy"), 0);
    EXPECT_EQ(engine->FindObjectByName("label"), &label);
}

TEST_F(ScenesTest, FindByTypeSeesOnlyActiveObjectsOfLoadedScenes) {
    GameObject& off = scene().CreateObject("off");
    off.AddComponent<Other>("off");
    off.SetActive(false);
    GameObject& parentOff = scene().CreateObject("parentOff");
    // The child is active itself but its parent is not, and searches by type go by the state of
    // the whole hierarchy.
    parentOff.CreateChild("child").AddComponent<Other>("child");
    parentOff.SetActive(false);
    GameObject& on = scene().CreateObject("on");
    on.AddComponent<Other>("on");
    GameObject& kept = scene().CreateObject("kept");
    kept.AddComponent<Other>("kept");
    DontDestroyOnLoad(kept);
    GameObject& doomed = scene().CreateObject("doomed");
    doomed.AddComponent<Other>("doomed");
    // No step() follows, so a destroyed object has to vanish from searches at once and not at the
    // end of a frame.
    Destroy(doomed);

    Strings found;
    for (Other* o : FindObjectsOfType<Other>()) found.push_back(o->id());
    EXPECT_EQ(found, (Strings{"kept", "on"}));  // persistent scene first
    EXPECT_EQ(FindObjectOfType<Other>()->id(), "kept");
    // A search without a match returns null.
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine->FindObjectByName("off"), &off);  // inactive is found by name, as a fallback
}

}  // namespace
}  // namespace ty::test
