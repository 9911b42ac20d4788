// A truck driven into a solid block feels the knock: it bounces back a little instead of
// stopping dead, the driving camera shakes, and the pad rumbles briefly where vibration is on.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "cameras/FollowPlayer.h"
#include "level_play/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Haptics.h"
#include "platform/vehicle/TruckController.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/level/HitResponse.h"
#include "scenes/level/TruckParticles.h"
#include "support/RealLevelScene.h"

namespace tytest {
namespace {

// Drives the level's current truck into a solid block placed on its path and watches what follows,
// frame by frame. The first run records speed, camera shake and haptics; the second counts exhaust
// and dust particles. Both take the truck from the GameManager singleton and steer the run through
// codeInput.throttle, with the engine switched on before the throttle matters. The closing test
// needs no scene and checks the rebound and shake figures directly.
class HitResponseTest : public RealLevelScene {
protected:
    HitResponseTest() { level = 0; }  // the straight run
    // Steps are a fixed 1/60 s, so 60 frames make one simulated second whatever the machine's
    // speed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
    }
};

TEST_F(HitResponseTest, ABlockHitAtSpeedReboundsShakesTheViewAndRumblesWithVibrationOn) {
    GameManager& gm = *GameManager::Instance;
    ty::GameObject& truckObject = *gm.allTrucks[static_cast<size_t>(gm.currentTruckIndex)];
    auto& truck = *truckObject.GetComponent<ty::TruckController>();
    ty::GameObject& block = ty::SceneManager::GetActiveScene().CreateObject("Block");
    // The lift of 1.3 is half the collider's height of 2.6, so the block's base sits level with
    // the truck's origin.
    block.transform().SetPosition(truckObject.transform().position() + truckObject.transform().forward() * 14.0f +
                                  glm::vec3(0.0f, 1.3f, 0.0f));
    block.transform().SetRotation(truckObject.transform().rotation());
    block.AddComponent<ty::BoxCollider>().SetSize({8.0f, 2.6f, 1.0f});
    keys::Write(keys::kVibration, 1);
    ty::Haptics::Reset();
    // Called only when the engine is off, so one already running is left alone.
    if (!gm.IsEngineRunning) gm.TurnEngineOnandOff();
    truck.codeInput.throttle = 1.0f;
    float top = 0.0f, lowest = 0.0f, shake = 0.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        const float kmh = truck.speedKmh();
        top = std::max(top, kmh);
        // top is a running maximum, so this stays true after the knock has cut the speed. lowest
        // starts at 0 and therefore records only backward motion.
        if (top > 20.0f) {
            lowest = std::min(lowest, kmh);
            shake = std::max(shake, FollowPlayer::instance->shakeAmplitude());
        }
        // Checked after lowest is updated, and lowest never rises again, so once the truck rolls
        // back faster than 1 km/h the throttle stays released and cannot drive it into the block
        // again.
        if (lowest < -1.0f) {
            truck.codeInput.throttle = 0.0f;  // the player lets go at the knock
        }
    }
    EXPECT_GT(top, 20.0f) << "it reached the block at speed";
    EXPECT_LT(lowest, -2.0f) << "it bounced back off the block";
    EXPECT_GT(shake, 0.1f) << "the camera shook";
    const auto& played = ty::Haptics::played();
    EXPECT_NE(std::find(played.begin(), played.end(), "impact"), played.end());
}

// The same run seen as particles: puffs from the stack while the gas is down, none once it is
// let go, and a burst of dust where the block was hit.
TEST_F(HitResponseTest, GasPuffsFromTheStackAndTheKnockThrowsDust) {
    GameManager& gm = *GameManager::Instance;
    ty::GameObject& truckObject = *gm.allTrucks[static_cast<size_t>(gm.currentTruckIndex)];
    auto& truck = *truckObject.GetComponent<ty::TruckController>();
    const auto* fx = truckObject.GetComponent<TruckParticles>();
    ASSERT_NE(fx, nullptr);
    ty::ParticleSystem& puffs = *fx->exhaust;
    ty::ParticleSystem& dust = *fx->dust;
    ty::GameObject& block = ty::SceneManager::GetActiveScene().CreateObject("Block");
    block.transform().SetPosition(truckObject.transform().position() + truckObject.transform().forward() * 14.0f +
                                  glm::vec3(0.0f, 1.3f, 0.0f));
    block.transform().SetRotation(truckObject.transform().rotation());
    block.AddComponent<ty::BoxCollider>().SetSize({8.0f, 2.6f, 1.0f});
    if (!gm.IsEngineRunning) gm.TurnEngineOnandOff();
    Frames(30);
    EXPECT_EQ(puffs.particleCount(), 0) << "no gas, no puffs";
    truck.codeInput.throttle = 1.0f;
    Frames(30);
    EXPECT_GT(puffs.particleCount(), 5);
    EXPECT_GT(puffs.particles().front().position.y, 2.5f) << "from the stack's top, over the cab";
    glm::vec3 dustAt(0.0f);
    // Stops on the first frame with dust, so the position read next is close to where it was
    // thrown; without a knock it gives up after 240 frames, four seconds.
    for (int i = 0; i < 60 * 4 && dust.particleCount() == 0; ++i) Frames(1);
    // Must be fatal, because front() on an empty list is undefined.
    ASSERT_GT(dust.particleCount(), 0) << "the knock threw dust";
    dustAt = dust.particles().front().position;
    // Half the block's size is 4, 1.3 and 0.5, which puts its corners about 4.24 from the centre,
    // so 5 takes in its whole surface with a little to spare.
    EXPECT_LT(glm::length(dustAt - block.transform().position()), 5.0f) << "at the block";
    truck.codeInput.throttle = 0.0f;
    Frames(90);
    EXPECT_EQ(puffs.particleCount(), 0) << "let go: the last puffs have gone";
}

TEST(HitResponseFigures, TheResponseGrowsWithTheKnockAndStaysSmall) {
    EXPECT_LT(HitResponse::ReboundFor(2.0f), HitResponse::ReboundFor(10.0f));
    // A knock of 100 may reach the cap exactly but not pass it.
    EXPECT_LE(HitResponse::ReboundFor(100.0f), HitResponse::kMaxRebound);
    EXPECT_LT(HitResponse::ShakeFor(2.0f), HitResponse::ShakeFor(11.7f));
    EXPECT_LE(HitResponse::ShakeFor(100.0f), 0.4f);
}

}  // namespace
}  // namespace tytest
