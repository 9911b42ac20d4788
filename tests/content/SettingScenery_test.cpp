// The world the builder makes around a course from its setting: off the course, the same every
// time, the harbour water beyond the solid ground; and the props' documented colliders and sizes.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "../support/PhysicsScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/render/MeshRenderer.h"
#include "content/LevelFile.h"
#include "content/PropMeshes.h"
#include "content/SettingScenery.h"

namespace tytest {
namespace {

using json = nlohmann::json;
using glm::vec2;
using glm::vec3;

// Goes through the text loader, as a level file would, so the defaults and checks of the loader
// apply to these courses too.
content::LevelEntry Entry(const json& doc) {
    content::LevelEntry e;
    std::string error;
    EXPECT_TRUE(content::LoadLevelText("scenery.json", doc.dump(), e, error)) << error;
    return e;
}

struct Course {
    const char* name;
    const char* json;
    // Ground rectangle in x and z, with z held in the vec2's y. For "narrow", 16 by 90 around (0,
    // 35) gives x from -8 to 8 and z from -10 to 80. The last course stretches its x maximum to
    // 26.2 to take in the tree at 24.
    vec2 clearMin, clearMax;  // the asphalt and every object of the file
};

// A narrow long course, a wide one off the origin, and one with a tree beyond its asphalt.
const Course kCourses[] = {
    {"narrow", R"({"ground": {"size": [16, 90], "center": [0, 35]}, "objects": [],
                   "finish": {"position": [0, 0, 70], "size": [4, 0, 9]}})",
     {-8, -10}, {8, 80}},
    {"wide", R"({"ground": {"size": [90, 70], "center": [-14, 20]},
                 "objects": [{"kind": "box", "position": [-30, 0, 20], "size": [4, 1, 4]}],
                 "finish": {"position": [-40, 0, 30], "size": [4, 0, 9]}})",
     {-59, -15}, {31, 55}},
    {"object outside", R"({"ground": {"size": [30, 50], "center": [0, 20]},
                           "objects": [{"kind": "tree", "position": [24, 0, 30], "size": [3, 6, 3]}],
                           "finish": {"position": [0, 0, 38], "size": [4, 0, 9]}})",
     {-15, -5}, {24 + 2.2f, 45}},
};

// Adds what the course texts leave out. json::array states outright that the route is a list,
// because nlohmann turns nested braces into an object when each element is a pair starting with a
// string.
json Doc(const Course& c, const char* setting) {
    json d = json::parse(c.json);
    d["name"] = c.name;
    d["setting"] = setting;
    d["start"] = {{"position", {0, 0.05, 0}}};
    d["route"] = json::array({{{"position", {0, 10}}}});
    return d;
}

// Every vertex of the scenery in the level root's space, with the renderer's object name.
void EachVertex(ty::GameObject& surroundings, const std::function<void(const std::string&, vec3)>& f) {
    // The points come out in world space, which equals the root's space as long as the root stands
    // unmoved at the origin. Each renderer must have a mesh, since it is read without a check.
    for (ty::MeshRenderer* r : surroundings.GetComponentsInChildren<ty::MeshRenderer>()) {
        const glm::mat4 m = r->transform().localToWorldMatrix();
        for (const ty::Vertex& v : r->mesh->vertices) f(r->gameObject().name(), vec3(m * glm::vec4(v.position, 1.0f)));
    }
}

class SceneryTest : public PhysicsScene {
protected:
    // The caller owns the clean-up: a test that builds several courses in turn destroys each root
    // and steps a frame, while tests comparing two levels keep both and give them different
    // indices.
    ty::GameObject& Build(const json& doc, int index = 0) {
        ty::GameObject& root = content::BuildLevelCourse(scene(), Entry(doc), index);
        Step();  // the scenery is made when the level is first shown
        return root;
    }
    static ty::GameObject& Surroundings(ty::GameObject& root) {
        ty::Transform* t = root.transform().Find("Surroundings");
        EXPECT_NE(t, nullptr);
        return t->gameObject();
    }
};

// The parameter is the setting. Each of the four runs over all three courses, so twelve
// combinations are built.
class SceneryOffTheCourse : public SceneryTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneryOffTheCourse, NothingStandsOnTheCourseAndNoColliderReachesIt) {
    for (const Course& c : kCourses) {
        ty::GameObject& root = Build(Doc(c, GetParam()));
        ty::GameObject& s = Surroundings(root);
        int standing = 0;
        // An ASSERT inside a lambda leaves just the lambda, so the vertices after a failing one
        // are still visited and reported.
        EachVertex(s, [&](const std::string& name, vec3 p) {
            if (p.y <= 0.05f) return;  // the ground beyond the asphalt, roads, light pools
            ++standing;
            // The comparison is strict, so scenery may touch the edge of the clear rectangle. The
            // rectangle's y is the world's z.
            const bool inside = p.x > c.clearMin.x && p.x < c.clearMax.x && p.z > c.clearMin.y && p.z < c.clearMax.y;
            ASSERT_FALSE(inside) << c.name << ": " << name << " has a vertex at " << p.x << ", " << p.y << ", " << p.z;
        });
        // Counts vertices, not objects. It keeps the test from passing merely because a setting
        // made nothing to check.
        EXPECT_GT(standing, 200) << c.name << ": the setting has hardly any scenery";
        for (ty::BoxCollider* b : s.GetComponentsInChildren<ty::BoxCollider>()) {
            // The corners of the collider's base, in the root's space.
            const vec3 h = b->size() * 0.5f;
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    // The base corner is the centre moved by half the size, down in y and both
                    // ways in x and z, then carried through the transform so that a turned
                    // collider is measured where it really lies.
                    const vec3 p = vec3(b->transform().localToWorldMatrix() * glm::vec4(b->center() + vec3(sx * h.x, -h.y, sz * h.z), 1));
                    const bool inside = p.x > c.clearMin.x && p.x < c.clearMax.x && p.z > c.clearMin.y && p.z < c.clearMax.y;
                    EXPECT_FALSE(inside) << c.name << ": a scenery collider reaches the course at " << p.x << ", " << p.z;
                }
        }
        // The old course goes and a frame passes before the next one is built, so that the courses
        // do not pile up in one scene.
        ty::Destroy(root);
        Step();
    }
}

// The setting's name becomes the suffix of the test's name, so a failure shows which setting it
// belongs to.
INSTANTIATE_TEST_SUITE_P(Settings, SceneryOffTheCourse, ::testing::Values("yard", "port", "city", "night"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(SceneryTest, TheSameCourseGetsTheSameSceneryAndAnotherSettingOther) {
    // Reduces the scenery to a vertex count and a weighted sum. The unequal weights make swapped
    // axes show: (1, 2, 0) gives 15.5 but (2, 1, 0) gives 9.7. Comparing the sums exactly works
    // because an identical scenery is added up in the same order.
    auto fingerprint = [&](const char* setting) {
        ty::GameObject& root = Build(Doc(kCourses[1], setting));
        double sum = 0;
        size_t n = 0;
        EachVertex(Surroundings(root), [&](const std::string&, vec3 p) {
            sum += p.x * 1.3 + p.y * 7.1 + p.z * 0.7;
            ++n;
        });
        ty::Destroy(root);
        Step();
        return std::make_pair(n, sum);
    };
    const auto port = fingerprint("port");
    // The first port was destroyed before this one is built, so a match means that nothing carried
    // over from earlier builds, such as a running random sequence, alters the result.
    EXPECT_EQ(fingerprint("port"), port);
    EXPECT_NE(fingerprint("city"), port);
}

TEST_F(SceneryTest, ThePortsWaterLiesBeyondTheSolidGroundAndOnlyThePortHasIt) {
    // The solid ground reaches 40 m past the asphalt (the unseen walls stand there): a truck
    // must never drive over what looks like water.
    const float solidEdge = 8.0f + 40.0f;
    for (const char* setting : {"yard", "port", "city", "night"}) {
        ty::GameObject& root = Build(Doc(kCourses[0], setting));
        int below = 0;
        EachVertex(Surroundings(root), [&](const std::string& name, vec3 p) {
            // Half a metre down separates the water and what goes with it from ground that lies
            // slightly below zero.
            if (p.y > -0.5f) return;
            ++below;
            // The narrow course is 16 m wide around x = 0, so its asphalt ends at 8 and the solid
            // ground at 48. Everything low must lie on the positive x side, from 47.99 on.
            EXPECT_GE(p.x, solidEdge - 0.01f) << setting << ": " << name << " dips below the ground inside the solid area";
        });
        // Works both ways: the port must have something below the ground, and the other three
        // settings must have nothing there.
        EXPECT_EQ(below > 0, std::string(setting) == "port") << setting;
        ty::Destroy(root);
        Step();
    }
}

TEST_F(SceneryTest, AtNightLampsGlowBrighterAndLightTheGround) {
    json doc = Doc(kCourses[0], "night");
    doc["objects"] = json::array({{{"kind", "lamp"}, {"position", {-6, 0, 20}}}});
    // The same document is built under two settings, so any difference between the lamps comes
    // from the setting alone. Both levels stand in the scene together, and each lamp is looked up
    // under its own root.
    ty::GameObject& night = Build(doc, 0);
    doc["setting"] = "yard";
    ty::GameObject& yard = Build(doc, 1);
    // The object has no name in the document, so it is found by its kind.
    auto lamp = [](ty::GameObject& root) { return &root.transform().Find("lamp")->gameObject(); };
    EXPECT_NE(lamp(night)->transform().Find("LightPool"), nullptr);
    EXPECT_EQ(lamp(yard)->transform().Find("LightPool"), nullptr);
    auto glow = [&](ty::GameObject& root) {
        return glm::length(lamp(root)->transform().Find("Light")->gameObject().GetComponent<ty::MeshRenderer>()->material().emission);
    };
    EXPECT_GT(glow(night), glow(yard));
    // The night scenery has lamp posts of its own, with their pools of light.
    bool pools = false;
    // A pool is recognised by its material, transparent and unlit together, since the scenery's
    // own objects are not looked up by name here.
    for (ty::MeshRenderer* r : Surroundings(night).GetComponentsInChildren<ty::MeshRenderer>())
        pools = pools || (r->material().transparent && r->material().unlit);
    EXPECT_TRUE(pools);
}

// --- props ---------------------------------------------------------------------------------

struct PropCase {
    const char* kind;
    const char* collider;  // "box", "cylinder" or "none" by default
    vec3 size;             // documented default
};

const PropCase kProps[] = {
    {"container", "box", {2.44f, 2.6f, 6.06f}}, {"car", "box", {1.8f, 1.45f, 4.3f}},
    {"parked_truck", "box", {2.5f, 3.6f, 10.0f}}, {"dock", "box", {8.0f, 1.2f, 3.0f}},
    {"bollard", "cylinder", {0.3f, 1.0f, 0.3f}}, {"crane", "none", {12.0f, 22.0f, 8.0f}},
    {"kerb", "none", {0.3f, 0.15f, 4.0f}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in PropCase's namespace.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const PropCase& c, std::ostream* os) { *os << c.kind; }

class Props : public SceneryTest, public ::testing::WithParamInterface<PropCase> {
protected:
    // Kind and name are set here, so whatever the caller passes for them is replaced. The fixed
    // name lets the object be found under its root, and a second call in one test adds another
    // level with a "Prop" of its own.
    ty::GameObject& Prop(json obj) {
        json doc = Doc(kCourses[0], "port");
        obj["kind"] = GetParam().kind;
        obj["name"] = "Prop";
        doc["objects"] = json::array({obj});
        ty::GameObject& root = Build(doc);
        return root.transform().Find("Prop")->gameObject();
    }
};

TEST_P(Props, HaveTheirDocumentedColliderStandingOnTheirPosition) {
    const PropCase& c = GetParam();
    ty::GameObject& go = Prop({{"position", {2, 0, 20}}});
    auto* box = go.GetComponent<ty::BoxCollider>();
    auto* cyl = go.GetComponent<ty::CylinderCollider>();
    // Comparing two truths checks absence as well as presence: a crane with a box fails just as a
    // car without one does.
    EXPECT_EQ(box != nullptr, std::string(c.collider) == "box") << c.kind;
    EXPECT_EQ(cyl != nullptr, std::string(c.collider) == "cylinder") << c.kind;
    if (box) {
        EXPECT_LT(glm::length(box->size() - c.size), 1e-4f) << c.kind;
        // A prop's position is at its foot, so the collider's centre sits half the height above
        // it: 1.3 for a container 2.6 high.
        EXPECT_LT(glm::length(box->center() - vec3(0, c.size.y * 0.5f, 0)), 1e-4f) << c.kind;
        EXPECT_FALSE(box->isTrigger()) << c.kind;
    }
    if (cyl) {
        // The cylinder takes its radius from the x size: 0.15 for the bollard's 0.3.
        EXPECT_FLOAT_EQ(cyl->radius(), c.size.x * 0.5f);
        EXPECT_FLOAT_EQ(cyl->height(), c.size.y);
        EXPECT_FLOAT_EQ(cyl->center().y, c.size.y * 0.5f);
    }
    // Asked for, a collider of the kind's size comes even where there is none by default.
    ty::GameObject& asked = Prop({{"collider", "trigger"}, {"size", {c.size.x * 2, c.size.y, c.size.z}}});
    // Either shape is accepted, because a request for a trigger does not say which one the kind
    // uses.
    const ty::Collider* any = asked.GetComponent<ty::BoxCollider>();
    if (!any) any = asked.GetComponent<ty::CylinderCollider>();
    ASSERT_NE(any, nullptr) << c.kind;
    EXPECT_TRUE(any->isTrigger()) << c.kind;
}

TEST_P(Props, TheirMeshesStandOnTheirPositionWithinTheirSize) {
    const PropCase& c = GetParam();
    // The second size doubles the width and halves the length, 4.88 by 3.03 for a container, so a
    // mesh that ignored the requested size would overrun in z.
    for (vec3 size : {c.size, c.size * vec3(2.0f, 1.0f, 0.5f)}) {
        const content::PropShape& shape = content::PropMeshes(c.kind, size);
        // The bounds start inside out, so the first vertex sets both ends. With no vertex at all,
        // lo stays above hi and the assertion below reports the missing mesh.
        vec3 lo(1e9f), hi(-1e9f);
        for (const ty::MeshPtr& m : {shape.body, shape.trim})
            if (m)
                for (const ty::Vertex& v : m->vertices) {
                    lo = glm::min(lo, v.position);
                    hi = glm::max(hi, v.position);
                }
        ASSERT_LT(lo.x, hi.x) << c.kind << " has no mesh";
        EXPECT_NEAR(lo.y, 0.0f, 0.01f) << c.kind << " does not stand on its position";
        // The footprint stays within the size (a little over for bumpers and handles); only
        // the dock's wall rises above its platform's height.
        EXPECT_LE(std::max(-lo.x, hi.x), size.x * 0.5f + 0.05f) << c.kind;
        // Taking the larger of the two sides measures from the prop's origin, so a mesh of the
        // right length that is off centre fails too. A container 6.06 long may reach 3.08 either
        // way.
        EXPECT_LE(std::max(-lo.z, hi.z), size.z * 0.5f + 0.05f) << c.kind;
        if (std::string(c.kind) != "dock") {
            EXPECT_LE(hi.y, size.y + 0.05f) << c.kind;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Props, ::testing::ValuesIn(kProps),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(SceneryTest, ContainerColoursComeFromThePositionUnlessTheMaterialGivesOne) {
    json doc = Doc(kCourses[0], "port");
    doc["objects"] = json::array();
    // The spots cycle through three columns while z grows by 7, so no two are alike: container 4
    // stands at x = -1, z = 33.
    for (int i = 0; i < 8; ++i)
        doc["objects"].push_back({{"kind", "container"}, {"name", "C" + std::to_string(i)}, {"position", {-4 + 3 * (i % 3), 0, 5 + 7 * i}}});
    doc["objects"].push_back({{"kind", "container"}, {"name", "Red"}, {"position", {2, 0, 5}}, {"material", {{"color", {1, 0, 0}}}}});
    ty::GameObject& a = Build(doc, 0);
    // A different level index with the same places, so a colour drawn from the index would show up
    // as a mismatch.
    ty::GameObject& b = Build(doc, 1);
    auto colour = [](ty::GameObject& root, const std::string& name) {
        return root.transform().Find(name)->gameObject().GetComponent<ty::MeshRenderer>()->material().color;
    };
    // Tuples are used because a set needs an ordering, which glm vectors do not provide.
    std::set<std::tuple<float, float, float>> seen;
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 c = colour(a, "C" + std::to_string(i));
        EXPECT_EQ(c, colour(b, "C" + std::to_string(i))) << "the same place gave another colour";
        seen.insert({c.r, c.g, c.b});
    }
    EXPECT_GE(seen.size(), 3u) << "eight containers in a row should not look alike";
    EXPECT_EQ(colour(a, "Red"), glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace tytest
