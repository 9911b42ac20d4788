// The engine keeps activeInHierarchy per object, lists of enabled components for the per-frame
// passes and a find-by-type registry. These tests change the world in the ways that must refresh
// them and compare with what the scenes say.
#include <functional>

#include "CoreFixture.h"
#include "platform/core/Transform.h"

namespace ty::test {
namespace {

using Strings = std::vector<std::string>;

// Works the answer out afresh from the activeSelf flags up to the root, as a reference for the
// stored value. A scene still being built is not loaded, so its objects count as inactive.
bool WalkedActive(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return go.scene().isLoaded();
}

// A traced component whose Update / Start run an optional action first.
struct Hook : Tracer {
    using Tracer::Tracer;
    // The callback is noted in the trace before its action runs, so the trace keeps the order of
    // the calls even when an action changes other components.
    std::function<void()> onUpdate, onStart;
    void Update() override {
        Tracer::Update();
        if (onUpdate) onUpdate();
    }
    void Start() override {
        Tracer::Start();
        if (onStart) onStart();
    }
};

struct Base : Component {
    explicit Base(std::string i) : id(std::move(i)) {}
    std::string id;
};
struct KindA : Base {
    using Base::Base;
};
struct KindB : Base {
    using Base::Base;
};
struct Labelled {  // not a component: found by cross-cast
    virtual ~Labelled() = default;
};
struct LabelledA : KindA, Labelled {
    using KindA::KindA;
};
struct Late : Base {
    using Base::Base;
};

template <class T>
Strings Ids() {
    Strings out;
    // T may be Labelled, which has no relation to Base, so the cast goes through the object's real
    // type. The result is not tested for null: Ids may only be used where the objects found derive
    // from Base.
    for (T* c : FindObjectsOfType<T>()) out.push_back(dynamic_cast<Base*>(c)->id);
    return out;
}

class EngineCachesTest : public CoreTest {
protected:
    // Compares each object of the loaded scenes with the walk, then asks the engine to check
    // itself; an empty string means it found no mismatch.
    void ExpectConsistent(const std::string& when) {
        for (Scene* s : engine->LoadedScenes())
            for (auto& go : s->objects())
                EXPECT_EQ(go->activeInHierarchy(), WalkedActive(*go)) << go->name() << " after " << when;
        EXPECT_EQ(engine->CheckConsistency(), "") << "after " << when;
    }
};

TEST_F(EngineCachesTest, ActiveInHierarchyFollowsFlagsParentsAndScenes) {
    GameObject& root = scene().CreateObject("root");
    GameObject& mid = root.CreateChild("mid");
    GameObject& leaf = mid.CreateChild("leaf");
    GameObject& off = scene().CreateObject("off");
    for (GameObject* g : {&root, &mid, &leaf, &off}) g->AddComponent<Tracer>(g->name());
    off.SetActive(false);
    step();

    struct Case {
        const char* what;
        std::function<void()> change;
        bool rootOn, midOn, leafOn;
    };
    // The cases run in order and each starts from the state the one before left, so adding,
    // removing or moving one changes the expectations after it and the callback counts at the end.
    const std::vector<Case> cases = {
        {"ancestor off", [&] { root.SetActive(false); }, false, false, false},
        {"leaf off below inactive", [&] { leaf.SetActive(false); }, false, false, false},
        {"ancestor on, leaf still off", [&] { root.SetActive(true); }, true, true, false},
        {"leaf on", [&] { leaf.SetActive(true); }, true, true, true},
        {"leaf below inactive parent", [&] { leaf.transform().SetParent(&off.transform()); }, true, true, false},
        {"leaf back", [&] { leaf.transform().SetParent(&mid.transform(), false); }, true, true, true},
        {"subtree below inactive parent", [&] { mid.transform().SetParent(&off.transform()); }, true, false, false},
        {"inactive parent on", [&] { off.SetActive(true); }, true, true, true},
        {"inactive parent off again", [&] { off.SetActive(false); }, true, false, false},
        {"subtree to the root", [&] { mid.transform().SetParent(nullptr); }, true, true, true},
        {"moved to the persistent scene", [&] { DontDestroyOnLoad(leaf); }, true, true, true},
        {"moved subtree off", [&] { mid.SetActive(false); }, true, false, false},
        {"back below an active-scene parent", [&] { mid.transform().SetParent(&root.transform()); }, true, false, false},
        {"on again", [&] { mid.SetActive(true); }, true, true, true},
    };
    for (const Case& c : cases) {
        c.change();
        // Checked straight after the change and again after a frame, because the flags must be
        // right at once and stay right when the engine has run its passes.
        EXPECT_EQ(root.activeInHierarchy(), c.rootOn) << c.what;
        EXPECT_EQ(mid.activeInHierarchy(), c.midOn) << c.what;
        EXPECT_EQ(leaf.activeInHierarchy(), c.leafOn) << c.what;
        ExpectConsistent(c.what);
        step();
        ExpectConsistent(std::string(c.what) + " and a frame");
    }
    // DontDestroyOnLoad(leaf) took mid along, as mid was the top of that subtree; setting root as
    // its parent later brought it back to this scene.
    EXPECT_EQ(&mid.scene(), &scene());
    // Every deactivation above that reached the leaf sent OnDisable, every return OnEnable.
    EXPECT_EQ(Count("leaf.OnDisable"), 5);
    // One more than OnDisable, because the first activation counts too: 1 + 5 returns. Moving to
    // the persistent scene leaves the leaf active and so adds to neither count.
    EXPECT_EQ(Count("leaf.OnEnable"), 6);
    EXPECT_EQ(Count("leaf.Start"), 1);
}

TEST_F(EngineCachesTest, ObjectsOfASceneBeingBuiltWaitAndJoinAtTheCommit) {
    // Static, so the stored scene builder can fill it without capturing a local of this test.
    static std::vector<GameObject*> built;
    built.clear();
    SceneManager::SetBuildScene(5, "staged", [](Scene& s) {
        GameObject& a = s.CreateObject("stagedA");
        a.AddComponent<KindA>("stagedA");
        built = {&a, &a.CreateChild("stagedChild")};
    });
    GameObject& visitor = scene().CreateObject("visitor");
    visitor.AddComponent<KindB>("visitor");
    auto op = SceneManager::LoadSceneAsync(5);
    // Holds the load before its commit. The frames below let the builder run, so the objects exist
    // but are neither active nor found by type.
    op->allowSceneActivation = false;
    step(5);
    ASSERT_EQ(built.size(), 2u);
    for (GameObject* g : built) EXPECT_FALSE(g->activeInHierarchy()) << g->name();
    EXPECT_EQ(Ids<Base>(), (Strings{"visitor"}));

    // Parented into the scene being built: it goes there and waits too.
    visitor.transform().SetParent(&built[1]->transform());
    EXPECT_FALSE(visitor.activeInHierarchy());
    EXPECT_EQ(&visitor.scene(), &built[0]->scene());
    EXPECT_EQ(Ids<Base>(), Strings{});
    EXPECT_EQ(engine->CheckConsistency(), "");

    op->allowSceneActivation = true;
    step();
    ASSERT_TRUE(op->isDone());
    for (GameObject* g : built) EXPECT_TRUE(g->activeInHierarchy()) << g->name();
    EXPECT_TRUE(visitor.activeInHierarchy());
    // The visitor is older than stagedA but comes after it, since a moved object joins the end of
    // its new scene. stagedChild carries no Base component and so is not listed.
    EXPECT_EQ(Ids<Base>(), (Strings{"stagedA", "visitor"}));
    ExpectConsistent("commit");
}

TEST_F(EngineCachesTest, FindByTypeKeepsSceneThenCreationOrderThroughChanges) {
    EXPECT_EQ(Ids<Late>(), Strings{});  // asked before the type ever existed
    GameObject& o1 = scene().CreateObject("o1");
    o1.AddComponent<KindA>("a1");
    GameObject& o2 = scene().CreateObject("o2");
    o2.AddComponent<KindB>("b1").SetEnabled(false);  // disabled components are found
    GameObject& o3 = scene().CreateObject("o3");
    o3.AddComponent<KindA>("a2");
    o3.AddComponent<KindB>("b2");
    o3.AddComponent<LabelledA>("l1");
    o1.CreateChild("o4").AddComponent<KindB>("b3");  // creation order, not hierarchy order
    GameObject& p = scene().CreateObject("p");
    p.AddComponent<LabelledA>("p");
    DontDestroyOnLoad(p);

    // p was created last but comes first, because the persistent scene is listed before the active
    // one.
    EXPECT_EQ(Ids<Base>(), (Strings{"p", "a1", "b1", "a2", "b2", "l1", "b3"}));
    EXPECT_EQ(Ids<KindA>(), (Strings{"p", "a1", "a2", "l1"}));
    EXPECT_EQ(Ids<Labelled>(), (Strings{"p", "l1"}));
    EXPECT_EQ(FindObjectOfType<KindB>()->id, "b1");

    // Components of an inactive object are not found. On reactivation they take their old places
    // again, ahead of b3, and are not added at the end.
    o3.SetActive(false);
    EXPECT_EQ(Ids<Base>(), (Strings{"p", "a1", "b1", "b3"}));
    o3.SetActive(true);
    EXPECT_EQ(Ids<Base>(), (Strings{"p", "a1", "b1", "a2", "b2", "l1", "b3"}));

    // Kept objects join the persistent scene's end, in their creation order.
    DontDestroyOnLoad(o1);
    // The child o4 moves with o1, so b3 now stands in the persistent scene and becomes the first
    // KindB, ahead of the older b1.
    EXPECT_EQ(Ids<Base>(), (Strings{"p", "a1", "b3", "b1", "a2", "b2", "l1"}));
    EXPECT_EQ(FindObjectOfType<KindB>()->id, "b3");

    o2.AddComponent<Late>("late");
    Destroy(*o3.GetComponent<KindB>());
    // The new component is listed with its object o2, before those of o3, although it was added
    // last. b2 is gone as soon as Destroy is called, without waiting for the flush.
    EXPECT_EQ(Ids<Base>(), (Strings{"p", "a1", "b3", "b1", "late", "a2", "l1"}));
    Destroy(o1);
    // Destroying o1 also hides its child's b3 at once; the frame below frees them and must leave
    // the list unchanged.
    EXPECT_EQ(Ids<Base>(), (Strings{"p", "b1", "late", "a2", "l1"}));
    step();
    EXPECT_EQ(Ids<Base>(), (Strings{"p", "b1", "late", "a2", "l1"}));
    EXPECT_EQ(Ids<Late>(), (Strings{"late"}));
    ExpectConsistent("destroy flush");
}

TEST_F(EngineCachesTest, EnablingDuringAPassReachesLaterComponentsNowAndEarlierOnesNextFrame) {
    GameObject& go = scene().CreateObject("go");
    auto& early = go.AddComponent<Hook>("early", -1);
    auto& a = go.AddComponent<Hook>("a", 0);
    auto& b = go.AddComponent<Hook>("b", 1);
    go.AddComponent<Hook>("c", 2);
    step();
    // Disabled for a few frames, long enough to drop out of the per-frame lists.
    early.SetEnabled(false);
    b.SetEnabled(false);
    step(3);
    Trace().clear();
    // Runs at order 0, when the pass has gone by early (-1) and has yet to reach b (1). So b is
    // updated in this frame and early has to wait for the next.
    a.onUpdate = [&] {
        early.SetEnabled(true);
        b.SetEnabled(true);
        // Makes the action run once. It must stay the last statement, because it destroys the
        // lambda that is running together with its captures.
        a.onUpdate = nullptr;
    };
    step();
    EXPECT_EQ(Only("Update"), (Strings{"a.Update", "b.Update", "c.Update"}));
    Trace().clear();
    step();
    EXPECT_EQ(Only("Update"), (Strings{"early.Update", "a.Update", "b.Update", "c.Update"}));
    ExpectConsistent("re-enabling");
}

TEST_F(EngineCachesTest, ChangesDuringAPassAffectOnlyWhatComesLater) {
    GameObject& go = scene().CreateObject("go");
    auto& a = go.AddComponent<Hook>("a", 0);
    go.AddComponent<Hook>("b", 1);
    GameObject& other = scene().CreateObject("other");
    other.AddComponent<Hook>("o", 2);
    GameObject& doomed = scene().CreateObject("doomed");
    doomed.AddComponent<Hook>("d", 3);
    step();
    Trace().clear();
    a.onUpdate = [&] {
        a.SetEnabled(false);  // itself off and on: called once
        a.SetEnabled(true);
        other.SetActive(false);
        other.SetActive(true);  // reactivated before its turn: still called
        Destroy(doomed);        // destroyed before its turn: not called
        // Order -5 lies before the point the pass has reached, so the new component gets its Start
        // and first Update in the next frame, ahead of a.
        go.AddComponent<Hook>("new", -5);
        a.onUpdate = nullptr;
    };
    step();
    EXPECT_EQ(Only("Update"), (Strings{"a.Update", "b.Update", "o.Update"}));
    EXPECT_EQ(Count("d.OnDestroy"), 1);
    Trace().clear();
    step();
    EXPECT_EQ(Only("Start"), (Strings{"new.Start"}));
    EXPECT_EQ(Only("Update"), (Strings{"new.Update", "a.Update", "b.Update", "o.Update"}));
    ExpectConsistent("changes during a pass");
}

TEST_F(EngineCachesTest, ComponentEnabledDuringStartStartsThisFrameOnlyWhenLaterInOrder) {
    GameObject& go = scene().CreateObject("go");
    auto& early = go.AddComponent<Hook>("early", -1, false);
    auto& s = go.AddComponent<Hook>("s", 0);
    auto& late = go.AddComponent<Hook>("late", 1, false);
    // The order rule also holds for the Start pass: s is at 0, so late (1) still starts and
    // updates in this frame, while early (-1) does both in the next.
    s.onStart = [&] {
        early.SetEnabled(true);
        late.SetEnabled(true);
    };
    step();
    EXPECT_EQ(Only("Start"), (Strings{"s.Start", "late.Start"}));
    EXPECT_EQ(Only("Update"), (Strings{"s.Update", "late.Update"}));
    Trace().clear();
    step();
    EXPECT_EQ(Only("Start"), (Strings{"early.Start"}));
    EXPECT_EQ(Only("Update"), (Strings{"early.Update", "s.Update", "late.Update"}));

    // Deactivated and reactivated before its first frame: it still starts once.
    GameObject& blink = scene().CreateObject("blink");
    blink.AddComponent<Hook>("blink");
    blink.SetActive(false);
    blink.SetActive(true);
    step(2);
    EXPECT_EQ(Count("blink.Start"), 1);
    // Two frames give two updates, so Start and the first Update fall in the same frame.
    EXPECT_EQ(Count("blink.Update"), 2);
    ExpectConsistent("starts");
}

}  // namespace
}  // namespace ty::test
