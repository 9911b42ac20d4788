/*
 * Checks when a destroyed object stops getting callbacks, when its handles go dead, and what using
 * a dead handle does. Destroy only requests: the target gets no further updates but can still be
 * reached until the flush at the end of the frame, by which OnDisable and OnDestroy have been
 * sent. The tests therefore take a Ref first, call Destroy, run a frame and then read the Ref, the
 * scene and the shared trace.
 */
#include "CoreFixture.h"

namespace ty::test {
namespace {

using Strings = std::vector<std::string>;
using DestroyTest = CoreTest;

// Destroys its targets in Update.
class Killer : public Tracer {
public:
    using Tracer::Tracer;
    std::vector<GameObject*> targets;
    bool killSelf = false;
    // Works through its targets once, then clears them so that a later Update does not ask again.
    // Writing killSelf after destroying its own object is fine only because the object lives on
    // until the flush.
    void Update() override {
        Tracer::Update();
        for (GameObject* t : targets) Destroy(*t);
        targets.clear();
        if (killSelf) Destroy(gameObject());
        killSelf = false;
    }
};

TEST_F(DestroyTest, DestroyingSelfAndOthersDuringUpdateIsDeferredToTheFrameEnd) {
    GameObject& a = scene().CreateObject("a");
    GameObject& b = scene().CreateObject("b");
    GameObject& bChild = b.CreateChild("bChild");
    // Order -1 puts the killer ahead of the victims at order 0, so their Update is still to come
    // when the request is made.
    auto& killer = a.AddComponent<Killer>("killer", -1);
    b.AddComponent<Tracer>("victim");
    bChild.AddComponent<Tracer>("orphan");
    step();

    // The plain references dangle once the next frame has flushed, so from there on the test looks
    // only at these handles, the scene and the trace. bChild is never a target itself: it has to
    // go with its parent.
    Ref<GameObject> aRef(a), bRef(b), childRef(bChild);
    Ref<Component> victimRef(b.GetComponent<Tracer>());
    killer.targets = {&b};
    killer.killSelf = true;
    Trace().clear();
    step();

    // The victims got nothing after the request but OnDisable/OnDestroy, once each.
    EXPECT_EQ(Count("victim.Update"), 0);
    EXPECT_EQ(Count("orphan.Update"), 0);
    EXPECT_EQ(Count("killer.LateUpdate"), 0);
    for (const char* id : {"killer", "victim", "orphan"}) {
        EXPECT_EQ(Count(std::string(id) + ".OnDestroy"), 1) << id;
        EXPECT_EQ(Count(std::string(id) + ".OnDisable"), 1) << id;
    }
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(victimRef);
    EXPECT_TRUE(scene().objects().empty());
    EXPECT_TRUE(Errors().empty());

    step(2);
    EXPECT_EQ(Count("victim.OnDestroy"), 1);
}

TEST_F(DestroyTest, HandleStaysUsableUntilTheFlushThenReadsAsNull) {
    GameObject& go = scene().CreateObject("box");
    Ref<GameObject> ref(go);
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    EXPECT_TRUE(ref->IsDestroyRequested());
    step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.TryGet(), nullptr);
    EXPECT_THROW(ref->name(), MissingObject);
}

TEST_F(DestroyTest, DestroyedComponentLeavesItsObjectAndItsDelayedCallsEnd) {
    GameObject& go = scene().CreateObject("box");
    auto& keep = go.AddComponent<Tracer>("keep");
    auto& gone = go.AddComponent<Tracer>("gone");
    // Due after 0.1 s, well within the 0.5 s simulated below. The lambda holds a reference to the
    // component, so running it after the flush would touch freed memory.
    gone.Invoke("Late", [&gone] { gone.Note("Late"); }, 0.1f);
    step();
    Destroy(gone);
    EXPECT_EQ(go.GetComponent<Tracer>(), &keep);
    simulate(0.5f);
    EXPECT_EQ(Count("gone.Late"), 0);
    EXPECT_EQ(Count("gone.OnDestroy"), 1);
    EXPECT_EQ(go.components().size(), 1u);
    EXPECT_GT(Count("keep.Update"), 10);
}

TEST_F(DestroyTest, OnDestroyMayDestroyMoreInTheSameFlush) {
    struct Chain : Tracer {
        using Tracer::Tracer;
        GameObject* next = nullptr;
        void OnDestroy() override {
            Tracer::OnDestroy();
            // Asked for while the flush is already running: one step must free both a and b. b has
            // no next, which ends the chain.
            if (next) Destroy(*next);
        }
    };
    GameObject& a = scene().CreateObject("a");
    GameObject& b = scene().CreateObject("b");
    a.AddComponent<Chain>("a").next = &b;
    b.AddComponent<Chain>("b");
    step();
    Destroy(a);
    step();
    EXPECT_EQ(Only("OnDestroy"), (Strings{"a.OnDestroy", "b.OnDestroy"}));
    EXPECT_TRUE(scene().objects().empty());
}

// A component using a handle to an object freed earlier: the error names the component and the
// callback, and the components after it still run.
TEST_F(DestroyTest, DeadHandleUseInUpdateIsLoggedAndLaterComponentsStillRun) {
    struct GameManager : Tracer {
        using Tracer::Tracer;
        Ref<GameObject> panel;
        void Update() override {
            Tracer::Update();
            panel->SetActive(true);
        }
    };
    GameObject& panel = scene().CreateObject("panel");
    GameObject& host = scene().CreateObject("host");
    host.AddComponent<GameManager>("gm", -1).panel = Ref<GameObject>(panel);
    host.AddComponent<Tracer>("after");
    const std::string handle = Ref<GameObject>(panel).ToString();
    Destroy(panel);
    // The panel can still be reached during this frame's Update and goes at its end. The log and
    // trace are then cleared, so the next frame is the first with a dead handle.
    step();
    Log::ClearCapture();
    Trace().clear();
    step();
    EXPECT_EQ(Errors(), Strings{"error: GameManager.Update: the object " + handle + " has been destroyed"});
    // The exception ends only that one Update: gm.Update is noted before the throw, and
    // gm.LateUpdate still follows.
    EXPECT_EQ(Trace(), (Strings{"gm.FixedUpdate", "after.FixedUpdate", "gm.Update", "after.Update",
                                "gm.LateUpdate", "after.LateUpdate"}));
}

TEST_F(DestroyTest, UnsetHandleSaysSo) {
    Ref<Tracer> none;
    try {
        none->Note("x");
        FAIL() << "no exception";
    } catch (const MissingObject& e) {
        EXPECT_STREQ(e.what(), "the object of type Tracer is not set");
    }
}

}  // namespace
}  // namespace ty::test
