// The driven truck's lamps and sounds on the real level scene: brake, reversing and head lamps
// follow the pedals, the gear and the level's setting; the beeper sounds in reverse only, the
// air brakes hiss once per stop, a solid knock thuds and a fail zone does not, and the engine
// loop follows speed and gas within the sound setting.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/TruckController.h"
#include "progress/PrefKeys.h"
#include "scenes/level/LevelLookup.h"
#include "scenes/level/TruckLights.h"
#include "level_play/TruckSounds.h"
#include "support/LevelFixture.h"

namespace tytest {
namespace {

using content::LevelSetting;

class TruckFeedbackTest : public LevelFixture {
protected:
    ty::GameObject& Truck() { return *gm().DrivenTruck(); }
    ty::TruckController& Controller() { return *Truck().GetComponent<ty::TruckController>(); }
    TruckLights& Lights() { return *Truck().GetComponent<TruckLights>(); }
    TruckSounds& Sounds() { return *Truck().GetComponent<TruckSounds>(); }
    bool Lit(const ty::Ref<ty::MeshRenderer>& r) { return glm::length(r->material().emission) > 0.01f; }

    void EngineOn() {
        if (!gm().IsEngineRunning) gm().TurnEngineOnandOff();
    }
    void Reverse(bool on) { gm().gearScrollbar->SetValueWithoutNotify(on ? 1.0f : 0.0f); }
    void Pedals(float gas, float brake) {
        Controller().codeInput.throttle = gas;
        Controller().codeInput.brake = brake;
    }
    float Kmh() { return std::fabs(Controller().speedKmh()); }

    // One-shots of `clip` started on the truck's effects source during `frames` frames.
    int Started(const std::string& clip, int frames) {
        int started = 0;
        int before = Playing(clip);
        for (int i = 0; i < frames; ++i) {
            Step();
            const int now = Playing(clip);
            if (now > before) started += now - before;
            before = now;
        }
        return started;
    }
    int Playing(const std::string& clip) {
        int n = 0;
        for (const auto& v : Sounds().effects->oneShots_) n += v.clip && v.clip->name() == clip;
        return n;
    }
};

TEST_F(TruckFeedbackTest, LampsFollowTheBrakeTheGearAndTheLevelsSetting) {
    StartLevel();
    EngineOn();
    struct Case {
        const char* what;
        float brake;
        bool reverse;
        bool night;
        bool head, brakeLit, reverseLit;
    };
    const Case cases[] = {
        {"day, rolling", 0.0f, false, false, false, false, false},
        {"day, braking", 1.0f, false, false, false, true, false},
        {"day, reverse", 0.0f, true, false, false, false, true},
        {"day, braking in reverse", 1.0f, true, false, false, true, true},
        {"night, rolling: head lamps and dim tail lamps", 0.0f, false, true, true, true, false},
        {"night, braking", 1.0f, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lights().levelSettings = {c.night ? LevelSetting::Night : LevelSetting::Yard, LevelSetting::Yard};
        Reverse(c.reverse);
        Pedals(0.0f, c.brake);
        Step(3);
        EXPECT_EQ(Lit(Lights().headlights), c.head);
        EXPECT_EQ(Lit(Lights().brakeLights), c.brakeLit);
        EXPECT_EQ(Lit(Lights().reverseLights), c.reverseLit);
        EXPECT_EQ(Lights().lightPool->activeSelf(), c.night);
    }
    // At night the brake lamps are brighter than the tail glow they show while rolling.
    Lights().levelSettings = {LevelSetting::Night};
    Pedals(0.0f, 0.0f);
    Step(3);
    const float tail = glm::length(Lights().brakeLights->material().emission);
    Pedals(0.0f, 1.0f);
    Step(3);
    EXPECT_GT(glm::length(Lights().brakeLights->material().emission), tail * 2.0f);

    // A level number past the list (the designer's courses have no setting of their own) is day.
    Lights().levelSettings = {};
    Step(2);
    EXPECT_FALSE(Lit(Lights().headlights));
    EXPECT_FALSE(Lights().lightPool->activeSelf());
    gm().currentLevelNumber = 5;
    Lights().levelSettings = {LevelSetting::Night};
    Step(2);
    EXPECT_FALSE(Lit(Lights().headlights));
}

TEST_F(TruckFeedbackTest, TheBeeperSoundsInReverseOnlyAndStopsOnThePauseScreen) {
    StartLevel();
    ty::AudioSource& beeper = *Sounds().beeper;
    Reverse(true);
    Step(2);
    EXPECT_FALSE(beeper.isPlaying()) << "engine off, standing";
    EngineOn();
    Step(2);
    EXPECT_TRUE(beeper.isPlaying()) << "engine on, in reverse";
    EXPECT_EQ(beeper.clip->name(), "reverse_beep");
    EXPECT_TRUE(beeper.loop);
    Reverse(false);
    Pedals(1.0f, 0.0f);
    Step(30);
    EXPECT_FALSE(beeper.isPlaying()) << "driving forwards";
    Pedals(0.0f, 1.0f);
    Reverse(true);
    Step(2);
    EXPECT_TRUE(beeper.isPlaying());
    gm().Pause();
    Step(2);
    EXPECT_FALSE(beeper.isPlaying()) << "behind the pause screen";
    gm().Resume();
    Step(2);
    EXPECT_TRUE(beeper.isPlaying());
    // Sound switched off in the menu holds all output: the beeper goes quiet, and comes back.
    ty::AudioListener::pause = true;
    Step(2);
    EXPECT_FALSE(beeper.isPlaying());
    ty::AudioListener::pause = false;
    Step(2);
    EXPECT_TRUE(beeper.isPlaying());
}

TEST_F(TruckFeedbackTest, TheAirBrakesHissOnceEachTimeTheTruckComesToRest) {
    StartLevel();
    EngineOn();
    EXPECT_EQ(Started("air_hiss", 60), 0) << "standing from the start is no stop";
    for (int stop = 0; stop < 2; ++stop) {
        SCOPED_TRACE(stop);
        Pedals(1.0f, 0.0f);
        int hisses = Started("air_hiss", 60);
        ASSERT_GT(Kmh(), TruckSounds::kMovingKmh);
        Pedals(0.0f, 1.0f);
        for (int i = 0; i < 600 && Kmh() > 0.05f; ++i) hisses += Started("air_hiss", 1);
        hisses += Started("air_hiss", 120);  // standing on: no second hiss
        EXPECT_EQ(hisses, 1);
    }
}

class TruckKnockTest : public TruckFeedbackTest {
protected:
    void SetUp() override {
        TruckFeedbackTest::SetUp();
        // A solid wall across the straight run, 9 m ahead of the start.
        extraContent = [](ty::Scene&, GameManager& g) {
            ty::GameObject& wall = g.AllLevels[0]->CreateChild("Wall");
            wall.transform().SetLocalPosition({0.0f, 1.0f, 12.0f});
            wall.AddComponent<ty::BoxCollider>().SetSize({10.0f, 2.0f, 0.6f});
        };
    }
    // Full gas ahead until the truck stops against something or `seconds` pass; thuds heard.
    int DriveIntoIt(float seconds) {
        EngineOn();
        Pedals(1.0f, 0.0f);
        return Started("thud", static_cast<int>(seconds * 60.0f));
    }
};

TEST_F(TruckKnockTest, HittingAWallThudsOnce) {
    StartLevel();
    EXPECT_EQ(DriveIntoIt(4.0f), 1);
    EXPECT_EQ(gm().timesFailed, 0);
}

TEST_F(TruckKnockTest, AFailZoneKnocksWithTheLostLifeNotWithAThud) {
    testLevels = true;
    testLevel = 1;  // the cone row: knockable fail cones straight ahead
    StartLevel();
    EXPECT_EQ(DriveIntoIt(4.0f), 0);
    EXPECT_GE(gm().timesFailed, 1) << "the cone was hit";
}

TEST_F(TruckFeedbackTest, TheEngineLoopFollowsSpeedAndGasWithinTheSoundSetting) {
    ty::PlayerPrefs::SetFloat(keys::kSound.name, 1.0f);
    StartLevel();
    EngineOn();
    ty::AudioSource& engine = *Sounds().engine;
    Step(5);
    ASSERT_TRUE(engine.isPlaying());
    const float idlePitch = engine.pitch(), idleVolume = engine.volume();
    Pedals(1.0f, 0.0f);
    Step(90);
    EXPECT_GT(engine.pitch(), idlePitch + 0.2f) << "faster and on the gas";
    EXPECT_GT(engine.volume(), idleVolume);
    const float drivingPitch = engine.pitch();
    Pedals(0.0f, 0.0f);
    Step(2);
    EXPECT_LT(engine.pitch(), drivingPitch) << "off the gas, at the same speed";
    EXPECT_GT(engine.pitch(), idlePitch) << "still rolling";

    // The menu's sound setting scales the loop and the beeper.
    ty::PlayerPrefs::SetFloat(keys::kSound.name, 0.5f);
    Reverse(true);
    Pedals(0.0f, 1.0f);
    Step(60);
    const float halfVolume = engine.volume();
    ty::PlayerPrefs::SetFloat(keys::kSound.name, 1.0f);
    Step(1);
    EXPECT_NEAR(halfVolume * 2.0f, engine.volume(), 0.02f);
    EXPECT_NEAR(Sounds().beeper->volume(), 0.6f, 0.01f);
}

}  // namespace
}  // namespace tytest
