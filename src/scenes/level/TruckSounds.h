#pragma once
// The sounds of one truck, on its root (it hears the body's collisions): the reversing beeper
// while in reverse with the engine on or the truck moving, one air-brake hiss each time the
// truck comes to rest after moving, a thud when it hits something solid hard enough (fail zones
// have their own knock), and the level's engine loop following speed and gas. Volumes follow
// the menu's sound setting; nothing new starts while the output is held (ads, the sound switched
// off) or the game's clock is slowed for a pause or an end screen.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"

namespace ty {
class AudioSource;
class TruckController;
}  // namespace ty

class TruckSounds : public ty::Component {
public:
    static constexpr float kMovingKmh = 3.0f;     // faster than this counts as moving
    static constexpr float kStoppedKmh = 0.5f;    // slower than this, after moving, is a stop
    static constexpr float kThudSpeed = 1.5f;     // m/s into the other collider, along the normal
    static constexpr float kThudGapSeconds = 0.4f;  // one thud per knock, not one per collider

    ty::Ref<ty::AudioSource> engine;   // the level's engine loop (shared by the trucks)
    ty::Ref<ty::AudioSource> beeper;   // looping reverse beep
    ty::Ref<ty::AudioSource> effects;  // hiss and thud one-shots

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const ty::Collision& contact) override;

private:
    friend class ty::ClassBuilder<TruckSounds>;
    static bool Held();
    void FollowEngine(const ty::TruckController& truck, float volume);
    bool beeping_ = false;
    bool moved_ = false;
    // The body's velocity before the last physics step: a contact is reported after the step
    // that resolved it, when the knock's speed is already gone.
    glm::vec3 velocity_{0.0f};
    float sinceThud_ = kThudGapSeconds;
};
