// What works without a window: camera projection, meshes built in code, the texture library's
// shared handles, particles, and a render module that keeps its state and draws nothing.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/FrameStats.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/TextureLibrary.h"

namespace tytest {
namespace {

// Runs an engine whose RenderModule is built on a null window and checks the CPU-side results:
// projected points, draw lists, counters and particle positions. The fixture loads an empty scene
// and runs one frame before each test body, so a test begins with an active scene and adds its own
// objects to it. Tests then advance time in fixed steps of 1/60 s, or call a class directly, and
// read the state back. The mesh, texture and material tests need no engine. Frame statistics and
// captured log lines are reached through static calls, so tests clear them before checking.
class HeadlessRender : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<ty::Engine>();
        // The engine owns the module and `render` only borrows it, so the pointer must not be used
        // once `engine` is gone.
        render = &engine->AddModule(std::make_unique<ty::RenderModule>(nullptr));
        ty::SceneManager::SetBuildScene(0, "headless-render", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        engine->Frame(1.0f / 60.0f);
    }
    // Angles are in degrees. Each call adds one more enabled camera to the active scene, which
    // matters to a test that counts cameras.
    ty::Camera& MakeCamera(glm::vec3 pos, glm::vec3 euler) {
        ty::GameObject& go = ty::SceneManager::GetActiveScene().CreateObject("Cam");
        go.transform().SetPosition(pos);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<ty::Camera>();
    }
    std::unique_ptr<ty::Engine> engine;
    ty::RenderModule* render = nullptr;
};

TEST_F(HeadlessRender, CameraProjectsAheadToTheCentreAndRightToTheRight) {
    ty::Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // In a 1280 by 720 view the centre is (640, 360). The third component is the distance ahead of
    // the camera in world units, 10 here, not a normalised depth.
    const glm::vec3 ahead = cam.WorldToScreenPoint({0, 0, 10}, 1280, 720);
    EXPECT_NEAR(ahead.x, 640, 0.01);
    EXPECT_NEAR(ahead.y, 360, 0.01);
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    // +x is screen right and +y screen up, as the driving controls assume.
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}, 1280, 720).x, 640);
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}, 1280, 720).y, 360);
    // Turned 90 degrees right, the camera looks down +x.
    ty::Camera& turned = MakeCamera({0, 0, 0}, {0, 90, 0});
    EXPECT_NEAR(turned.WorldToScreenPoint({10, 0, 0}, 1280, 720).x, 640, 0.01);

    // A screen point's ray passes through the world point it came from.
    ty::Camera& tilted = MakeCamera({3, 8, -6}, {30, 20, 0});
    const glm::vec3 world(2, 0.5f, 7);
    // `sp.z` carries the distance, which ScreenToWorldPoint needs to get back to one point. The
    // ray below drops it and keeps only x and y.
    const glm::vec3 sp = tilted.WorldToScreenPoint(world, 1280, 720);
    EXPECT_LT(glm::length(tilted.ScreenToWorldPoint(sp, 1280, 720) - world), 1e-3f);
    const ty::Ray ray = tilted.ScreenPointToRay(glm::vec2(sp), 1280, 720);
    // The point on the ray nearest to `world`. The dot product is a distance along the ray only
    // while `direction` has unit length.
    const glm::vec3 onRay = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
    EXPECT_LT(glm::length(onRay - world), 1e-3f);
}

TEST_F(HeadlessRender, ViewportRectMapsIntoItsCornerAndCamerasSortByDepth) {
    ty::Camera& a = MakeCamera({0, 0, 0}, {0, 0, 0});
    ty::Camera& b = MakeCamera({0, 0, 0}, {0, 0, 0});
    a.depth = 2;
    b.depth = -1;
    // The rect is in fractions of the screen: 0.75 * 1280 = 960 and 0.75 * 720 = 540 for the
    // corner, 320 by 180 for the size. Its centre is therefore (960 + 160, 540 + 90) = (1120,
    // 630), where a point straight ahead must land.
    b.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    EXPECT_EQ(b.pixelRect(1280, 720), glm::vec4(960, 540, 320, 180));
    const glm::vec3 c = b.WorldToScreenPoint({0, 0, 5}, 1280, 720);
    EXPECT_NEAR(c.x, 1120, 0.01);
    EXPECT_NEAR(c.y, 630, 0.01);
    ASSERT_EQ(ty::Camera::allCameras().size(), 2u);
    // `b` was made second, but its depth of -1 sorts before the 2 of `a`.
    EXPECT_EQ(ty::Camera::allCameras().front(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(ty::Camera::allCameras().size(), 1u);
    EXPECT_EQ(ty::Camera::main(), &a);
}

TEST_F(HeadlessRender, FrameStatsCountTheIntervalsOfAHeadlessRunAndItsPeakMemory) {
    ty::FrameStats::Enable();
    ty::FrameStats::Clear();
    ty::FrameStats::BeginRun();
    // Eleven frames have ten gaps between them, and the gaps are what is counted.
    for (int i = 0; i < 11; ++i) engine->Frame(1.0f / 60.0f);
    const ty::FrameStats::Summary s = ty::FrameStats::Summarize();
    EXPECT_EQ(s.frames, 10u) << "the first frame of a run only starts the chain";
    // Real durations vary with the machine, so only the order of the figures is checked.
    EXPECT_LE(s.medianMs, s.p95Ms);
    EXPECT_LE(s.p95Ms, s.maxMs);
    EXPECT_GT(s.peakRssMiB, 1.0);
    EXPECT_NE(ty::FrameStats::Report().find("frame-stats: 10 frames"), std::string::npos)
        << ty::FrameStats::Report();
    // A new game (its own render module) does not count the gap since the last one.
    ty::RenderModule other(nullptr);
    // `other` is never added to an engine, so this frame still runs through the fixture's module.
    // The count stays at 10 because building a render module is enough to start a new chain.
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(ty::FrameStats::Summarize().frames, 10u);
}

TEST_F(HeadlessRender, AMovingRendererLeavesItsMergedBatchUntilItHasSettled) {
    std::vector<ty::MeshRenderer*> cones;
    for (int i = 0; i < 3; ++i) {
        ty::GameObject& go = ty::SceneManager::GetActiveScene().CreateObject("Cone");
        go.transform().SetPosition({2.0f * static_cast<float>(i), 0, 0});
        cones.push_back(&go.AddComponent<ty::MeshRenderer>(ty::Meshes::Cone(0.3f, 0.8f, 8),
                                                           ty::Material(glm::vec4(1, 0.4f, 0.1f, 1))));
    }
    ty::MeshBatcher batcher;
    std::vector<ty::DrawItem> items;
    auto build = [&] {
        items.clear();
        batcher.Build(cones, items);
    };
    build();
    ASSERT_EQ(items.size(), 1u) << "three cones, one merged mesh";
    EXPECT_FALSE(items[0].moving);

    int rebuilt = 0;
    for (int f = 0; f < 5; ++f) {
        // Using f + 1 makes the very first pass a real move: z goes from 0.1 to 0.5, never
        // repeating a position.
        cones[1]->transform().SetPosition({2.0f, 0, 0.1f * static_cast<float>(f + 1)});
        build();
        // The count is read after each build and summed. The first move forces one merge of the
        // two cones left behind; the other four builds must reuse it.
        rebuilt += batcher.rebuilt();
        ASSERT_EQ(items.size(), 2u);
        // Adding the two flags checks that exactly one item is moving without relying on the order
        // of the list.
        EXPECT_EQ(items[0].moving + items[1].moving, 1) << "the moving cone is drawn on its own";
    }
    EXPECT_EQ(rebuilt, 1) << "the two still cones are merged once, not every frame";

    // The cone now stands still, and this many builds without a move must be enough to bring it
    // back into the batch.
    for (int f = 0; f < ty::MeshBatcher::kSettleBuilds; ++f) build();
    ASSERT_EQ(items.size(), 1u) << "settled, it is merged again";
    EXPECT_FALSE(items[0].moving);
}

TEST(Meshes, ShapesHaveTheirSizeAndOutwardFaces) {
    struct Case {
        const char* name;
        ty::MeshPtr mesh;
        glm::vec3 min, max;
    };
    const Case cases[] = {
        {"box", ty::Meshes::Box({2, 1, 4}), {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"rounded box", ty::Meshes::RoundedBox({2, 1, 4}, 0.3f), {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"cylinder", ty::Meshes::Cylinder(0.5f, 2, 32), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cone", ty::Meshes::Cone(0.5f, 1.5f, 32), {-0.5f, 0, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"ramp", ty::Meshes::Ramp(2, 1, 4), {-1, 0, -2}, {1, 1, 2}},
        {"wheel", ty::Meshes::Wheel(0.5f, 0.4f, 32), {-0.2f, -0.5f, -0.5f}, {0.2f, 0.5f, 0.5f}},
        {"sphere", ty::Meshes::Sphere(1, 16), {-1, -1, -1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.mesh->indices.empty());
        EXPECT_LT(glm::length(c.mesh->boundsMin() - c.min), 0.03f);
        EXPECT_LT(glm::length(c.mesh->boundsMax() - c.max), 0.03f);
        // Convex shapes: every triangle faces away from the centre of the bounds.
        const glm::vec3 centre = (c.min + c.max) * 0.5f;
        // Counts triangles whose winding points their normal at the centre. On the box's top face
        // at y = 0.5, for example, the cross product must have a positive y. The small negative
        // margin lets through faces whose plane runs through the centre, where the dot product is
        // zero apart from rounding.
        int inward = 0;
        const auto& v = c.mesh->vertices;
        const auto& ix = c.mesh->indices;
        for (size_t i = 0; i + 2 < ix.size(); i += 3) {
            const glm::vec3 a = v[ix[i]].position, b = v[ix[i + 1]].position, d = v[ix[i + 2]].position;
            const glm::vec3 n = glm::cross(b - a, d - a);
            // A triangle collapsed to a line or point has no usable normal, so it is skipped.
            if (glm::length(n) < 1e-9f) continue;
            if (glm::dot(n, (a + b + d) / 3.0f - centre) < -1e-6f) ++inward;
        }
        if (std::string(c.name) != "wheel") {
            EXPECT_EQ(inward, 0);  // the rim is dished in, so the wheel is left out
        }
    }
    // Equal arguments give the same handle, so a change made to the mesh through one would show
    // through the other.
    EXPECT_EQ(ty::Meshes::Box({2, 1, 4}), ty::Meshes::Box({2, 1, 4})) << "cached";
}

TEST(TextureLibrary, SameHandlesAndDistinctFinishPadColours) {
    const ty::TexturePtr green = ty::TextureLibrary::Get("finish_green");
    EXPECT_EQ(green, ty::TextureLibrary::Get("finish_green"));
    auto centre = [](const ty::TexturePtr& t) { return glm::ivec4(t->GetPixel(t->width() / 2, t->height() / 2)); };
    const glm::ivec4 g = centre(green), y = centre(ty::TextureLibrary::Get("finish_yellow")),
                     w = centre(ty::TextureLibrary::Get("finish_white"));
    EXPECT_GT(g.g, g.r + 80);
    EXPECT_GT(y.r, y.b + 120);
    EXPECT_GT(w.b, 200);
    // Every built-in exists and unknown names fall back to a visible checker with a warning.
    for (const std::string& n : ty::TextureLibrary::BuiltInNames()) EXPECT_GT(ty::TextureLibrary::Get(n)->width(), 1) << n;
    // Emptying the capture first means that the warning read below must come from this lookup. It
    // also has to be the last line logged, so fetching the checker itself must log nothing after
    // it.
    ty::Log::ClearCapture();
    EXPECT_EQ(ty::TextureLibrary::Get("no-such"), ty::TextureLibrary::Get("checker"));
    EXPECT_EQ(ty::Log::Captured().back().level, ty::LogLevel::Warning);
}

TEST(Material, OffsetByPropertyNameAndOwnTexture) {
    ty::Material a(glm::vec4(1), ty::TextureLibrary::Get("water"));
    // The copy is taken before `a` changes, so `b` must keep the zero offset and the water
    // texture.
    ty::Material b = a;
    a.SetTextureOffset("_MainTex", {0.25f, 0});
    EXPECT_EQ(a.GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0));
    EXPECT_EQ(b.GetTextureOffset("_MainTex"), glm::vec2(0)) << "a copy is its own material";
    a.SetMainTexture(ty::TextureLibrary::Get("grass"));
    EXPECT_EQ(b.mainTexture(), ty::TextureLibrary::Get("water"));
    ty::Log::ClearCapture();
    // An unknown property name must leave the main texture's offset alone and log something.
    a.SetTextureOffset("_BumpMap", {1, 1});
    EXPECT_EQ(a.GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0));
    EXPECT_FALSE(ty::Log::Captured().empty());
}

TEST_F(HeadlessRender, ParticlesRepeatWithTheSeedAndScreenshotsAreRefused) {
    ty::GameObject& go = ty::SceneManager::GetActiveScene().CreateObject("Fx");
    auto& fx = go.AddComponent<ty::ParticleSystem>();
    engine->Frame(1.0f / 60.0f);
    ASSERT_TRUE(fx.isPlaying()) << "plays when enabled";
    // Restarts the system although it is already playing, so both measured runs begin at a Play
    // call and last the same 30 frames. Otherwise the first would include the frame above.
    fx.Play();
    for (int i = 0; i < 30; ++i) engine->Frame(1.0f / 60.0f);
    const glm::vec3 first = fx.particles().front().position;
    fx.Play();
    for (int i = 0; i < 30; ++i) engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(fx.particles().front().position, first);
    fx.Stop(true);
    EXPECT_EQ(fx.particleCount(), 0);

    bool called = false, ok = true;
    // The callback must run before the call returns, since `called` is checked straight after.
    // `ok` starts as true, so only the callback can have made it false.
    render->RequestScreenshot("/tmp/never.png", [&](bool r, const std::string&) { called = true; ok = r; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(render->headless());
    EXPECT_EQ(render->stats().framesDrawn, 0);
}

// Without a GL context (headless) the warm-up has nothing to compile and makes no GL call, which
// would crash here.
TEST_F(HeadlessRender, WarmUpWithoutAGlContextDoesNothing) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(render->WarmUpStep());
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(render->stats().framesDrawn, 0);
}

}  // namespace
}  // namespace tytest
