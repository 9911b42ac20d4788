#include "scenes/level/TruckSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/vehicle/TruckController.h"
#include "progress/PrefKeys.h"

namespace {

// The menu writes 1.0 at its first start; a level entered straight from the command line on a
// fresh install comes before that and plays at full volume rather than silent.
float SoundVolume() {
    if (!ty::PlayerPrefs::HasKey(keys::kSound)) return 1.0f;
    return std::clamp(keys::Read(keys::kSound), 0.0f, 1.0f);
}

}  // namespace

// Output held by an ad or the sound switch, or the game slowed behind a pause or end screen.
bool TruckSounds::Held() { return ty::AudioListener::silenced() || ty::Time::timeScale() < 0.5f; }

void TruckSounds::OnEnable() { beeping_ = moved_ = false; }

void TruckSounds::Update() {
    const ty::TruckController* truck = gameObject().GetComponent<ty::TruckController>();
    if (!truck) return;
    const float volume = SoundVolume();
    const float kmh = std::fabs(truck->speedKmh());
    const bool held = Held();

    beeping_ = !held && truck->gear() == ty::Gear::Reverse && (truck->isEngineRunning() || kmh > kStoppedKmh);
    if (ty::AudioSource* beep = beeper.TryGet()) {
        if (beeping_ && !beep->isPlaying()) beep->Play();
        if (!beeping_ && beep->isPlaying()) beep->Stop();
        beep->SetVolume(0.6f * volume);
    }

    if (!held) {
        if (kmh > kMovingKmh) moved_ = true;
        if (moved_ && kmh < kStoppedKmh) {
            moved_ = false;
            if (ty::AudioSource* fx = effects.TryGet())
                fx->PlayOneShot(ty::AudioLibrary::Get("air_hiss"), 0.7f * volume);
        }
    }
    FollowEngine(*truck, volume);
}

// Pitch rises with the speed and a little with the gas; the gas also opens up the volume.
void TruckSounds::FollowEngine(const ty::TruckController& truck, float volume) {
    ty::AudioSource* e = engine.TryGet();
    if (!e || !e->gameObject().activeInHierarchy()) return;
    const float top = std::max(1.0f, truck.tuning().topSpeedKmh);
    const float speed = std::min(1.0f, std::fabs(truck.speedKmh()) / top);
    const float gas = truck.isEngineRunning() ? std::clamp(truck.lastInput().throttle, 0.0f, 1.0f) : 0.0f;
    e->SetPitch(0.8f + 1.1f * speed + 0.25f * gas);
    e->SetVolume(volume * (0.4f + 0.25f * gas + 0.2f * speed));
}

void TruckSounds::Thud(float impact) {
    if (Held()) return;
    if (ty::AudioSource* fx = effects.TryGet())
        fx->PlayOneShot(ty::AudioLibrary::Get("thud"), SoundVolume() * std::clamp(impact / 6.0f, 0.4f, 1.0f));
}

TY_REFLECT(TruckSounds) {
    r.Field("engine", &TruckSounds::engine);
    r.Field("beeper", &TruckSounds::beeper);
    r.Field("effects", &TruckSounds::effects);
    r.Field("beeping", &TruckSounds::beeping_);
}
