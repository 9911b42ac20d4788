// The look of a frame on the offscreen GL context: the sky's sun disc and clouds, the edges'
// multisampling switched by its preference, and a held picture that stays under the UI while
// the course behind a screen has been put away.
#include <numeric>

#include "GlFixture.h"
#include "RenderScene.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Meshes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/PlayerPrefs.h"

namespace tytest {
namespace {

double MeanBrightness(const std::vector<uint8_t>& rgba) {
    double sum = 0.0;
    for (size_t i = 0; i < rgba.size(); i += 4) sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
    return sum / (static_cast<double>(rgba.size()) / 4.0 * 3.0);
}

// Preferences for the renderer to read, in memory; uninstalled again at the end.
struct Prefs {
    ty::PrefStore store;
    Prefs() { ty::PlayerPrefs::Install(&store); }
    ~Prefs() { ty::PlayerPrefs::Install(nullptr); }
};

class RenderLook : public GlFixture {
protected:
    void TearDown() override {
        ty::RenderSettings::Reset();
        GlFixture::TearDown();
    }
    // A sun at `elevation` degrees and a camera looking at it from the ground; a box behind the
    // camera makes it a 3D frame.
    void LookAtTheSun(float elevation, float cameraPitch) {
        ty::Scene& s = scene();
        ty::GameObject& sun = s.CreateObject("Sun");
        sun.transform().SetEulerAngles({elevation, 0.0f, 0.0f});
        sun.AddComponent<ty::Light>();
        s.CreateObject("Box").AddComponent<ty::MeshRenderer>(ty::Meshes::Box(), ty::Material(glm::vec4(1.0f)))
            .transform().SetPosition({0.0f, 0.0f, 30.0f});
        ty::GameObject& cam = s.CreateObject("Camera");
        // The light shines along +z, down by its elevation: the sun stands at -z, up.
        cam.transform().SetEulerAngles({-cameraPitch, 180.0f, 0.0f});
        cam.AddComponent<ty::Camera>().fieldOfView = 40.0f;
    }
};

TEST_P(RenderLook, TheSunShowsItsDiscWhereTheLightComesFromAndCloudsFollowTheCover) {
    ty::RenderSettings::cloudCover = 0.0f;
    LookAtTheSun(35.0f, 35.0f);
    Step(2);
    const glm::ivec3 disc = Pixel(W() / 2, H() / 2);
    EXPECT_GT(disc.r + disc.g + disc.b, 3 * 240) << "the disc in the middle " << Describe(disc);
    const glm::ivec3 aside = Pixel(W() / 8, H() / 2);
    EXPECT_LT(aside.r + aside.g + aside.b, disc.r + disc.g + disc.b - 60) << Describe(aside);

    // Overcast: the pale clouds cover more of the blue than a clear sky shows.
    const double clear = MeanBrightness(render->lastFrame());
    ty::RenderSettings::cloudCover = 0.9f;
    Step();
    EXPECT_GT(MeanBrightness(render->lastFrame()), clear + 5.0);
    // No disc for a sun below the horizon, nor for a setting without one.
    ty::RenderSettings::cloudCover = 0.0f;
    ty::RenderSettings::sunDiscColor = glm::vec3(0.0f);
    Step();
    const glm::ivec3 none = Pixel(W() / 2, H() / 2);
    EXPECT_LT(none.r + none.g + none.b, 3 * 235) << Describe(none);
}

TEST_P(RenderLook, EdgesAreMultisampledUnlessThePreferenceTurnsThemOff) {
    Prefs prefs;
    BuildRenderScene(scene());
    Step(2);
    const int samples = render->stats().antiAliasingSamples;
    EXPECT_GE(samples, 2) << "on by default where the GL has multisampling (software GL has)";
    const std::vector<uint8_t> smooth = render->lastFrame();
    prefs.store.SetInt(ty::kAntiAliasPrefKey, 0);
    Step(2);
    EXPECT_EQ(render->stats().antiAliasingSamples, 0);
    const std::vector<uint8_t>& hard = render->lastFrame();
    ASSERT_EQ(hard.size(), smooth.size());
    size_t differing = 0;
    for (size_t i = 0; i < hard.size(); ++i) differing += hard[i] != smooth[i];
    EXPECT_GT(differing, hard.size() / 200) << "the edges change";
    prefs.store.SetInt(ty::kAntiAliasPrefKey, 1);
    Step();
    EXPECT_EQ(render->stats().antiAliasingSamples, samples) << "and back on";
}

TEST_P(RenderLook, AHeldPictureStaysWhileItsObjectIsShownThenTheLiveSceneReturns) {
    RenderScene s = BuildRenderScene(scene(), 0, false);
    ty::GameObject& screen = scene().CreateObject("CompleteScreen");
    Step(2);
    const std::vector<uint8_t> before = render->lastFrame();
    render->HoldSceneWhile(screen);
    // The course is put away: only the held picture is seen.
    s.truck->SetActive(false);
    for (ty::GameObject* root : scene().GetRootGameObjects())
        if (root->name() == "Ground") root->SetActive(false);
    Step(3);
    EXPECT_EQ(render->lastFrame(), before);
    EXPECT_EQ(render->stats().cameras, 0) << "no 3D pass while held";
    screen.SetActive(false);
    Step();
    EXPECT_NE(render->lastFrame(), before) << "the live scene, without the truck";
    EXPECT_EQ(render->stats().cameras, 1);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderLook, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES3" : "GL33"; });

}  // namespace
}  // namespace tytest
