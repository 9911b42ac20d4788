// Handles into the object table: index and generation, printable, safe to copy anywhere.
#include <sstream>
#include <thread>

#include "CoreFixture.h"

namespace ty::test {
namespace {

using HandlesTest = CoreTest;

std::string Printed(uint32_t index, uint32_t generation, const std::string& cls) {
    return cls + "#" + std::to_string(index) + ":" + std::to_string(generation);
}

// The freed object's slot goes to the next object with a new generation: the old handle stays
// dead and never resolves to the newcomer.
TEST_F(HandlesTest, AFreedSlotIsReusedWithoutRevivingOldHandles) {
    GameObject& first = scene().CreateObject("first");
    Ref<GameObject> old(first);
    const ObjectHandle h = old.handle();
    Destroy(first);
    step();
    ASSERT_FALSE(old);
    ASSERT_EQ(h.Resolve(), nullptr);

    // The new object or its transform takes the freed slot.
    GameObject& second = scene().CreateObject("second");
    Ref<GameObject> now(second);
    const ObjectHandle a = second.handle(), b = second.transform().handle();
    ASSERT_TRUE(a.index() == h.index() || b.index() == h.index());
    const ObjectHandle reused = a.index() == h.index() ? a : b;
    EXPECT_TRUE(now);
    EXPECT_FALSE(old);
    EXPECT_EQ(old.TryGet(), nullptr);
    EXPECT_FALSE(old == now);
    EXPECT_EQ(reused.generation(), h.generation() + 1);
    EXPECT_FALSE(ObjectHandle(h.index(), h.generation()).IsAlive());
}

TEST_F(HandlesTest, HandlesPrintTheirClassIndexAndGeneration) {
    GameObject& go = scene().CreateObject("box");
    Tracer& tracer = go.AddComponent<Tracer>("t");
    const ObjectHandle h = tracer.handle();
    Ref<Component> asBase(tracer);
    Ref<Tracer> typed(tracer);

    // Alive: the object's own class, whatever the handle's type.
    EXPECT_EQ(asBase.ToString(), Printed(h.index(), h.generation(), "Tracer"));
    EXPECT_EQ(Ref<Component>(typed).handle(), h);
    EXPECT_EQ(asBase.As<Tracer>().TryGet(), &tracer);
    std::ostringstream os;
    os << Ref<GameObject>(go);
    EXPECT_EQ(os.str(), Printed(go.handle().index(), go.handle().generation(), "GameObject"));
    EXPECT_EQ(Ref<Tracer>().ToString(), "null");

    // Dead: the handle's type, and the error of a use names the handle.
    Destroy(go);
    step();
    EXPECT_EQ(asBase.ToString(), Printed(h.index(), h.generation(), "Component"));
    try {
        typed->Note("x");
        FAIL() << "no exception";
    } catch (const MissingObject& e) {
        EXPECT_EQ(std::string(e.what()), "the object " + Printed(h.index(), h.generation(), "Tracer") + " has been destroyed");
    }
}

// Tests build components without an engine; the table serves them too, and every object that
// is freed leaves it.
TEST(HandlesWithoutEngine, ObjectsOutsideAnEngineHaveLiveHandlesAndLeaveTheTable) {
    const uint32_t before = Object::LiveCount();
    auto lone = std::make_unique<Tracer>("lone");
    Ref<Tracer> ref(*lone);
    EXPECT_TRUE(ref);
    EXPECT_EQ(Object::LiveCount(), before + 1);
    lone.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Object::LiveCount(), before);
    {
        Engine engine;
        GameObject& go = SceneManager::GetActiveScene().CreateObject("x");
        go.AddComponent<Tracer>("a");
        go.CreateChild("y").AddComponent<Tracer>("b");
        EXPECT_EQ(Object::LiveCount(), before + 6);  // two objects, two transforms, two components
    }
    EXPECT_EQ(Object::LiveCount(), before);
}

// Worker threads copy handles into what they post; the main thread checks them later.
TEST_F(HandlesTest, HandlesCopiedOnAnotherThreadAreCheckedOnTheMainThread) {
    GameObject& kept = scene().CreateObject("kept");
    GameObject& gone = scene().CreateObject("gone");
    const Ref<GameObject> keptRef(kept), goneRef(gone);
    std::vector<Ref<GameObject>> copies;
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) copies.push_back(i % 2 ? keptRef : goneRef);
    });
    worker.join();
    Destroy(gone);
    step();
    for (size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(copies[i].TryGet(), i % 2 ? &kept : nullptr);
}

}  // namespace
}  // namespace ty::test
