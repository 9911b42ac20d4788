// Each level puts on its setting's sky, light and haze when it is the one shown: the level scene
// holds every level and the controller activates one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/PhysicsScene.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "content/LevelFile.h"
#include "content/SettingLook.h"

namespace tytest {
namespace {

using content::LevelSetting;

// The smallest course the loader is expected to take, with just the setting varying. A rejected
// text is reported with the loader's own message, but the entry is still returned, so the test
// carries on and may fail again further down.
content::LevelEntry Level(const char* setting) {
    nlohmann::json doc = nlohmann::json::parse(R"({
      "name": "Look", "ground": {"size": [20, 40], "center": [0, 15]},
      "start": {"position": [0, 0.05, 0]},
      "objects": [{"kind": "box", "position": [4, 0, 12]}],
      "finish": {"position": [0, 0, 28], "size": [4, 0, 9]},
      "route": [{"position": [0, 28]}]
    })");
    doc["setting"] = setting;
    content::LevelEntry e;
    std::string error;
    EXPECT_TRUE(content::LoadLevelText("look.json", doc.dump(), e, error)) << error;
    return e;
}

class SettingLookTest : public PhysicsScene {
protected:
    // The render settings are static and outlive a scene, so they are reset before each test and
    // again after it. Otherwise a look left by one test could satisfy the next. The sun is made
    // here, ahead of the levels, for them to find and change.
    void SetUp() override {
        PhysicsScene::SetUp();
        ty::RenderSettings::Reset();
        sun = &scene().CreateObject("Sun").AddComponent<ty::Light>();
    }
    void TearDown() override {
        ty::RenderSettings::Reset();
        PhysicsScene::TearDown();
    }
    // As the controller does: every level off, then the chosen one on.
    void Show(std::vector<ty::GameObject*>& levels, size_t i) {
        // Switching all off first leaves exactly one level active, whichever was shown before. The
        // frame stepped afterwards comes before the checks.
        for (ty::GameObject* l : levels) l->SetActive(false);
        levels[i]->SetActive(true);
        Step();
    }
    void ExpectLook(LevelSetting s, const char* when) {
        const content::SettingLookValues& v = content::LookOf(s);
        EXPECT_EQ(ty::RenderSettings::skyTopColor, v.skyTop) << when;
        EXPECT_EQ(ty::RenderSettings::skyHorizonColor, v.skyHorizon) << when;
        EXPECT_EQ(ty::RenderSettings::ambientColor, v.ambient) << when;
        EXPECT_EQ(ty::RenderSettings::fogColor, v.fogColor) << when;
        EXPECT_FLOAT_EQ(ty::RenderSettings::fogEnd, v.fogEnd) << when;
        EXPECT_EQ(sun->color, v.sunColor) << when;
        EXPECT_FLOAT_EQ(sun->intensity, v.sunIntensity) << when;
        // Directions are compared, not Euler angles, since different angles can describe the same
        // direction. The probe turns the expected angles into a forward vector through the same
        // Transform code.
        ty::Transform& probe = scene().CreateObject("probe").transform();
        probe.SetEulerAngles(v.sunEuler);
        EXPECT_LT(glm::length(sun->transform().forward() - probe.forward()), 1e-3f) << when;
    }
    ty::Light* sun = nullptr;
};

TEST_F(SettingLookTest, ShowingALevelOfAnotherSettingChangesTheSkyTheSunAndTheHaze) {
    const char* names[] = {"yard", "night", "port", "city"};
    const LevelSetting settings[] = {LevelSetting::Yard, LevelSetting::Night, LevelSetting::Port, LevelSetting::City};
    std::vector<ty::GameObject*> levels;
    for (int i = 0; i < 4; ++i) {
        levels.push_back(&content::BuildLevelCourse(scene(), Level(names[i]), i));
        // Switched off at once, before a frame runs, so the levels built earlier are not active
        // beside the later ones.
        levels.back()->SetActive(false);
    }
    // Back and forth, as a player going from level to level (and back from the last one).
    for (size_t i : {0u, 1u, 2u, 3u, 1u, 0u}) {
        // Night and yard come round a second time, so a look that was put on just at a level's
        // first showing would fail here.
        Show(levels, i);
        ExpectLook(settings[i], names[i]);
    }
}

TEST_F(SettingLookTest, TheSettingsDifferAndNightIsDark) {
    const auto& yard = content::LookOf(LevelSetting::Yard);
    const auto& night = content::LookOf(LevelSetting::Night);
    for (LevelSetting s : {LevelSetting::Port, LevelSetting::City, LevelSetting::Night})
        EXPECT_NE(content::LookOf(s).skyHorizon, yard.skyHorizon) << content::SettingName(s);
    auto brightness = [](glm::vec3 c) { return c.r + c.g + c.b; };
    EXPECT_LT(brightness(night.skyTop), 0.3f * brightness(yard.skyTop));
    // Light given is intensity times colour: a white yard sun of intensity 1 would count 3, and
    // the night's would have to stay under 1.5.
    EXPECT_LT(night.sunIntensity * brightness(night.sunColor), 0.5f * yard.sunIntensity * brightness(yard.sunColor));
    EXPECT_TRUE(content::IsNight(Level("night")));
    EXPECT_FALSE(content::IsNight(Level("port")));
}

}  // namespace
}  // namespace tytest
