// Drawing real frames on the offscreen GL context, in OpenGL 3.3 and in OpenGL ES 3.0: the yard
// scene comes out with the finish pad where the camera puts it, material textures switch at run
// time, inset cameras draw only into their viewport while enabled, UI siblings stack in order,
// and screenshots are PNGs of the drawn frame.
#include <filesystem>

#include <stb/stb_image.h>

#include "GlFixture.h"
#include "RenderScene.h"
#include "platform/core/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshBatcher.h"

namespace tytest {
namespace {

bool Green(glm::ivec3 c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool Yellow(glm::ivec3 c) { return c.r > 150 && c.g > 110 && c.b + 70 < c.g; }

// Bytes that differ between two frames of the same size.
size_t DifferingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    return differing;
}

TEST_P(GlFixture, YardShowsTheFinishPadWhereTheCameraProjectsIt) {
    RenderScene s = BuildRenderScene(scene());
    Step(3);
    ASSERT_GT(render->stats().framesDrawn, 0);
    // The static world's shadow was drawn in the first frame and is kept since.
    EXPECT_GE(render->stats().drawCalls, 25) << "ground, bays, trucks, barriers and the UI";

    // Not blank: many distinct colours across the frame.
    std::set<int> colours;
    for (int y = 0; y < H(); y += 7)
        for (int x = 0; x < W(); x += 7) {
            const glm::ivec3 c = Pixel(x, y);
            colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
        }
    EXPECT_GT(colours.size(), 200u);

    const glm::vec3 padOnScreen = s.camera->WorldToScreenPoint(s.padCentre, W(), H());
    ASSERT_GT(padOnScreen.z, 0.0f) << "the pad is in front of the camera";
    ASSERT_TRUE(padOnScreen.x > 0 && padOnScreen.x < W() && padOnScreen.y > 0 && padOnScreen.y < H());
    EXPECT_TRUE(Green(Pixel(padOnScreen))) << "pad centre " << Describe(Pixel(padOnScreen));
    // The asphalt a little beside the pad is not green.
    const glm::vec3 aside = s.camera->WorldToScreenPoint(s.padCentre + glm::vec3(0, 0, -9.0f), W(), H());
    EXPECT_FALSE(Green(Pixel(aside))) << Describe(Pixel(aside));

    // The finish trigger swaps the pad's own texture; only the pad changes.
    s.pad->GetComponent<ty::MeshRenderer>()->material().SetMainTexture(ty::TextureLibrary::Get("finish_yellow"));
    Step();
    EXPECT_TRUE(Yellow(Pixel(padOnScreen))) << "pad centre " << Describe(Pixel(padOnScreen));

    // Screenshot of the next frame, as a PNG with the frame's pixels (PNG rows run top down).
    const std::string path = (std::filesystem::path(testing::TempDir()) /
                              (GetParam() ? "yard_gles.png" : "yard_gl.png")).string();
    std::filesystem::remove(path);
    bool reported = false;
    render->RequestScreenshot(path, [&](bool ok, const std::string&) { reported = ok; });
    EXPECT_TRUE(render->screenshotPending());
    Step();
    EXPECT_TRUE(reported);
    EXPECT_FALSE(render->screenshotPending());
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr) << path;
    EXPECT_EQ(w, W());
    EXPECT_EQ(h, H());
    const int px = int(padOnScreen.x), py = int(padOnScreen.y);
    const unsigned char* p = png + (static_cast<size_t>(h - 1 - py) * w + px) * 4;
    EXPECT_TRUE(Yellow({p[0], p[1], p[2]})) << "screenshot at the pad";
    stbi_image_free(png);
    if (const char* keep = std::getenv("TY_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
}

TEST_P(GlFixture, InsetCameraDrawsIntoItsRectangleOnlyWhileEnabled) {
    RenderScene s = BuildRenderScene(scene(), 0, false);
    ty::GameObject& rear = scene().CreateObject("ReverseCam");
    rear.transform().SetPosition({0, 50, 0});
    rear.transform().SetEulerAngles({-89, 0, 0});  // straight up: nothing but the clear colour
    auto& inset = rear.AddComponent<ty::Camera>();
    inset.rect = {0.7f, 0.7f, 0.25f, 0.25f};
    inset.depth = 1;
    inset.clearFlags = ty::CameraClear::SolidColor;
    inset.backgroundColor = {1, 0, 1, 1};
    Step();
    const glm::ivec3 inside = Pixel(int(W() * 0.82f), int(H() * 0.82f));
    const glm::ivec3 outside = Pixel(int(W() * 0.6f), int(H() * 0.82f));
    EXPECT_EQ(inside, glm::ivec3(255, 0, 255)) << Describe(inside);
    EXPECT_NE(outside, glm::ivec3(255, 0, 255));

    inset.SetEnabled(false);
    Step();
    EXPECT_NE(Pixel(int(W() * 0.82f), int(H() * 0.82f)), glm::ivec3(255, 0, 255));

    // Disabling the main camera leaves only what the inset draws.
    inset.SetEnabled(true);
    s.camera->SetEnabled(false);
    Step();
    EXPECT_EQ(render->stats().cameras, 1);
    EXPECT_EQ(Pixel(W() / 2, H() / 2), glm::ivec3(0, 0, 0)) << "nothing cleared outside the inset";
}

TEST_P(GlFixture, LaterUiSiblingDrawsOnTopAndTextInks) {
    ty::GameObject& canvasGo = scene().CreateObject("Canvas");
    canvasGo.AddComponent<ty::Canvas>();
    auto square = [&](const std::string& name, glm::vec4 color) -> ty::GameObject& {
        ty::GameObject& go = UiElement(canvasGo, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
        go.AddComponent<ty::Image>().color = color;
        return go;
    };
    ty::GameObject& red = square("Red", {1, 0, 0, 1});
    square("Blue", {0, 0, 1, 1});
    ty::GameObject& label = UiElement(canvasGo, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
    Label(label, "WWWW", 60, {1, 1, 1, 1});
    Step();
    const glm::ivec3 corner = Pixel(W() / 2 - 140, H() / 2 - 90);
    EXPECT_EQ(corner, glm::ivec3(0, 0, 255)) << "blue is the later sibling " << Describe(corner);

    red.transform().SetAsLastSibling();
    Step();
    EXPECT_EQ(Pixel(W() / 2 - 140, H() / 2 - 90), glm::ivec3(255, 0, 0));

    // The label (now under the red square) is hidden; raised to the top its glyphs show white.
    int white = 0;
    auto countWhite = [&] {
        int n = 0;
        for (int y = H() / 2 - 40; y < H() / 2 + 40; ++y)
            for (int x = W() / 2 - 140; x < W() / 2 + 140; ++x) n += Pixel(x, y) == glm::ivec3(255) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(countWhite(), 0);
    label.transform().SetAsLastSibling();
    Step();
    white = countWhite();
    EXPECT_GT(white, 500) << "text drawn";
}

TEST_P(GlFixture, ConfettiBurstIsDrawnAndEnds) {
    RenderScene s = BuildRenderScene(scene(), 0, false);
    Step(2);  // past the first frame, which also draws the static world's shadow
    const int before = render->stats().drawCalls;
    s.confetti->Play();
    Step(10);
    EXPECT_GT(s.confetti->particleCount(), 100);

    EXPECT_EQ(render->stats().drawCalls, before + 1) << "all particles in one draw";
    for (int i = 0; i < 40; ++i) engine->Frame(0.1f);
    EXPECT_FALSE(s.confetti->isPlaying()) << "every particle has lived its life";
    EXPECT_EQ(render->stats().drawCalls, before);
}

TEST_P(GlFixture, StaticWorldShadowIsKeptWhileOnlyTheTruckMovesAndMatchesAFreshOne) {
    RenderScene s = BuildRenderScene(scene());
    Step(2);
    ty::GameObject* barrier = engine->FindObjectByName("Barrier");
    ASSERT_NE(barrier, nullptr);
    // The barrier moves away and back, then stands still until it counts as static again.
    auto barrierTrip = [&] {
        const glm::vec3 at = barrier->transform().position();
        barrier->transform().SetPosition(at + glm::vec3(0, 0, 5.0f));
        Step();
        barrier->transform().SetPosition(at);
        Step(ty::MeshBatcher::kSettleBuilds + 2);
    };
    if (render->stats().staticShadowRenders == 0) {
        // A context without image copies keeps nothing: every caster is drawn every frame, and a
        // barrier that moves away and back leaves the picture as it was.
        const std::vector<uint8_t> before = render->lastFrame();
        barrierTrip();
        EXPECT_EQ(render->stats().staticShadowRenders, 0) << "nothing kept, nothing counted";
        const std::vector<uint8_t>& after = render->lastFrame();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_LT(DifferingBytes(before, after), before.size() / 10000);
        return;
    }
    // Its first move takes the truck out of the static casters: drawn once more, then kept.
    s.truck->transform().SetPosition(s.truck->transform().position() + glm::vec3(0, 0, 0.05f));
    Step();
    const long long drawn = render->stats().staticShadowRenders;
    for (int i = 0; i < 10; ++i) {
        s.truck->transform().SetPosition(s.truck->transform().position() + glm::vec3(0, 0, 0.05f));
        Step();
    }
    EXPECT_EQ(render->stats().staticShadowRenders, drawn) << "only the truck moved";
    const std::vector<uint8_t> kept = render->lastFrame();

    // A barrier moves away and back; once it has settled the static shadow is drawn afresh and
    // the picture is the one the kept shadow gave.
    barrierTrip();
    EXPECT_GT(render->stats().staticShadowRenders, drawn + 1);
    const std::vector<uint8_t>& fresh = render->lastFrame();
    ASSERT_EQ(fresh.size(), kept.size());
    // The settled truck is merged into world-space meshes again, which round a few edge pixels
    // differently from its own matrices.
    EXPECT_LT(DifferingBytes(kept, fresh), kept.size() / 10000);
}

// The warm-up draws into targets the frames clear or redraw and leaves the state a frame leaves:
// a renderer warmed up between frames (as during the boot splash) draws the yard exactly as a
// cold one does, shadows, transparency, particles and UI included.
TEST_P(GlFixture, WarmedUpRendererDrawsTheSamePictureAsAColdOne) {
    auto yard = [&] {
        BuildRenderScene(scene());
        Step(3);
        return render->lastFrame();
    };
    const std::vector<uint8_t> cold = yard();
    TearDown();
    SetUp();
    ASSERT_TRUE(render->WarmUpStep()) << "a GL context has variants to warm";
    int steps = 1;
    while (render->WarmUpStep()) {
        Step();
        ASSERT_LT(++steps, 200) << "the warm-up ends";
    }
    EXPECT_FALSE(render->WarmUpStep()) << "done once";
    const std::vector<uint8_t> warm = yard();
    ASSERT_EQ(warm.size(), cold.size());
    EXPECT_EQ(DifferingBytes(cold, warm), 0u);
}

TEST_P(GlFixture, SoftwareGlDropsTheRenderScaleWhileFramesRunOverBudgetAndComesBack) {
    unsetenv("TY_RENDER_SCALE");
    ty::GlRenderer gl(GetParam());
    std::string error;
    ASSERT_TRUE(gl.Init(error)) << error;
    ASSERT_FLOAT_EQ(gl.renderScale(), 0.75f) << "software GL starts below full size";
    auto frames = [&](double ms) {
        for (int i = 0; i < 30; ++i) gl.NoteFrameTime(ms);
    };
    frames(4.0);
    EXPECT_FLOAT_EQ(gl.renderScale(), 0.75f) << "well inside the budget: never above the usual scale";
    frames(10.0);
    frames(25.0);
    EXPECT_FLOAT_EQ(gl.renderScale(), 0.5f) << "40 fps";
    frames(10.0);
    EXPECT_FLOAT_EQ(gl.renderScale(), 0.5f) << "inside the budget, but not by enough to go back";
    for (int i = 0; i < 29; ++i) gl.NoteFrameTime(5.0);
    gl.NoteFrameTime(200.0);
    EXPECT_FLOAT_EQ(gl.renderScale(), 0.75f) << "one hitch among fast frames does not hold it down";

    setenv("TY_RENDER_SCALE", "1", 1);
    ty::GlRenderer fixed(GetParam());
    ASSERT_TRUE(fixed.Init(error)) << error;
    for (int i = 0; i < 30; ++i) fixed.NoteFrameTime(25.0);
    EXPECT_FLOAT_EQ(fixed.renderScale(), 1.0f) << "TY_RENDER_SCALE fixes it";
    setenv("TY_RENDER_SCALE", "0.75", 1);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlFixture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES3" : "GL33"; });

}  // namespace
}  // namespace tytest
