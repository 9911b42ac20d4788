#pragma once
// The sounds of one truck, on its root (it hears the body's collisions): the reversing beeper
// while in reverse with the engine on or the truck moving, one air-brake hiss each time the
// truck comes to rest after moving, the thud of a knock (HitResponse tells it; fail zones have
// their own knock), and the level's engine loop following speed and gas. Volumes follow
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

    ty::Ref<ty::AudioSource> engine;   // the level's engine loop (shared by the trucks)
    ty::Ref<ty::AudioSource> beeper;   // looping reverse beep
    ty::Ref<ty::AudioSource> effects;  // hiss and thud one-shots

    void OnEnable() override;
    void Update() override;
    // A knock of `impact` m/s into something solid; louder the harder, none while output is held.
    void Thud(float impact);

private:
    friend class ty::ClassBuilder<TruckSounds>;
    static bool Held();
    void FollowEngine(const ty::TruckController& truck, float volume);
    bool beeping_ = false;
    bool moved_ = false;
};
