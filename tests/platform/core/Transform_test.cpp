/*
 * Pins down the rotation convention and the behaviour of the transform hierarchy. The Euler tests
 * work on the conversion functions alone, while the others build small object trees in the
 * fixture's scene and read poses, child order and version numbers back through the transforms.
 * Expected poses are worked out by hand from parent position, rotation and scale, and are compared
 * with a tolerance since quaternion results are not exact.
 */
#include <glm/gtc/epsilon.hpp>

#include "CoreFixture.h"

namespace ty::test {
namespace {

using TransformTest = CoreTest;

// Compares per component, so one coordinate off by more than eps is enough to fail. Both vectors
// are printed because the failure is reported at this helper's line and not at the caller's.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << " " << a.y << " " << a.z << " vs " << b.x
                                                          << " " << b.y << " " << b.z;
}

TEST(EulerTest, AnglesRoundTripIntoZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{30, 0, 0}, {30, 0, 0}},       {{0, 90, 0}, {0, 90, 0}},
        {{0, -90, 0}, {0, 270, 0}},      {{10, 20, 30}, {10, 20, 30}},   {{-10, 380, -30}, {350, 20, 330}},
        {{45, 135, 270}, {45, 135, 270}},
        // Looking straight up or down: only y - z or y + z is defined, and it is reported in y.
        {{90, 30, 0}, {90, 30, 0}},      {{-90, 0, 0}, {270, 0, 0}},
    };
    // Outputs lie in 0 to 360, so equal rotations may come back as other numbers: -90 returns as
    // 270, and 380 returns as 20.
    for (auto& c : cases) ExpectNear(EulerFromQuat(QuatFromEuler(c.in)), c.out);
}

TEST(EulerTest, OrderIsZThenXThenY) {
    // Pitch down 90 about x, then yaw 90 about y: forward (+z) ends up pointing along -y, x-axis
    // along -z; applying z first leaves +z untouched.
    glm::quat q = QuatFromEuler({90, 90, 0});
    ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, -1});
    glm::quat zOnly = QuatFromEuler({0, 0, 90});
    ExpectNear(zOnly * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    GameObject& parent = scene().CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& a = scene().CreateObject("a");
    a.transform().SetPosition({10, 0, 5});

    // Keeping the world pose means solving for the local one. The offset from the parent is (0, 0,
    // 5); undoing the 90 degree yaw gives (-5, 0, 0), and dividing by the scale of 2 gives -2.5 in
    // x.
    a.transform().SetParent(&parent.transform(), true);
    ExpectNear(a.transform().position(), {10, 0, 5});
    ExpectNear(a.transform().lossyScale(), {1, 1, 1});
    ExpectNear(a.transform().localPosition(), {-2.5f, 0, 0});
    ExpectNear(a.transform().eulerAngles(), {0, 0, 0});

    GameObject& b = scene().CreateObject("b");
    b.transform().SetLocalPosition({1, 0, 0});
    // Keeping the local pose moves the object instead: (1, 0, 0) is scaled to (2, 0, 0), turned by
    // the yaw to (0, 0, -2) and added to the parent's (10, 0, 0).
    b.transform().SetParent(&parent.transform(), false);
    ExpectNear(b.transform().localPosition(), {1, 0, 0});
    ExpectNear(b.transform().position(), {10, 0, -2});
    ExpectNear(b.transform().forward(), {1, 0, 0});

    // Without the second argument the world pose is kept, as the unchanged position shows. The one
    // child left is b.
    a.transform().SetParent(nullptr);
    ExpectNear(a.transform().position(), {10, 0, 5});
    EXPECT_EQ(parent.transform().childCount(), 1);
}

TEST_F(TransformTest, SiblingIndexIsClamped) {
    GameObject& p = scene().CreateObject("p");
    GameObject& a = p.CreateChild("a");
    GameObject& b = p.CreateChild("b");
    GameObject& c = p.CreateChild("c");
    auto names = [&] {
        std::string s;
        for (Transform* t : p.transform().children()) s += t->gameObject().name();
        return s;
    };
    const std::pair<int, std::string> cases[] = {{0, "cab"}, {-5, "cab"}, {1, "acb"}, {2, "abc"}, {99, "abc"}};
    for (auto& [index, expected] : cases) {
        // Placing a, b and c at 0, 1 and 2 in rising order restores "abc" whatever the previous
        // case left, so the cases do not depend on one another. The index counts positions after c
        // is taken out: 1 gives "acb".
        a.transform().SetSiblingIndex(0);
        b.transform().SetSiblingIndex(1);
        c.transform().SetSiblingIndex(2);
        c.transform().SetSiblingIndex(index);
        EXPECT_EQ(names(), expected) << "index " << index;
    }
    a.transform().SetAsLastSibling();
    EXPECT_EQ(names(), "bca");
    a.transform().SetAsFirstSibling();
    EXPECT_EQ(a.transform().GetSiblingIndex(), 0);
    EXPECT_EQ(p.transform().Find("b"), &b.transform());
    EXPECT_EQ(p.transform().Find("nope"), nullptr);
}

TEST_F(TransformTest, VersionChangesForTheMovedTransformAndItsDescendantsOnly) {
    GameObject& root = scene().CreateObject("root");
    GameObject& child = root.CreateChild("child");
    GameObject& grandchild = child.CreateChild("grandchild");
    GameObject& other = scene().CreateObject("other");
    unsigned r = root.transform().version(), c = child.transform().version(),
             g = grandchild.transform().version(), o = other.transform().version();
    root.transform().SetLocalPosition({1, 2, 3});
    EXPECT_NE(root.transform().version(), r);
    EXPECT_NE(child.transform().version(), c);
    EXPECT_NE(grandchild.transform().version(), g);
    EXPECT_EQ(other.transform().version(), o);

    // The root's move has changed these versions, so fresh values are needed before the second
    // half. Reparenting keeps the world pose here, yet the version still has to change, while the
    // old ancestor's stays.
    g = grandchild.transform().version();
    r = root.transform().version();
    grandchild.transform().SetParent(&other.transform());
    EXPECT_NE(grandchild.transform().version(), g);
    EXPECT_EQ(root.transform().version(), r);
}

TEST_F(TransformTest, CycleIsRefused) {
    GameObject& a = scene().CreateObject("a");
    GameObject& b = a.CreateChild("b");
    // Since b is already below a, accepting this would make a its own ancestor. The refusal leaves
    // a without a parent and logs one error.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(TransformTest, DestroyedChildLeavesItsParentsList) {
    GameObject& p = scene().CreateObject("p");
    GameObject& a = p.CreateChild("a");
    p.CreateChild("b");
    Destroy(a);
    step();
    ASSERT_EQ(p.transform().childCount(), 1);
    EXPECT_EQ(p.transform().GetChild(0)->gameObject().name(), "b");
}

}  // namespace
}  // namespace ty::test
