/*
 * Attaches the lamp, sound, knock and particle components to an already built truck and wires them
 * to its parts. The components go on the truck's root, while the beeper and the one-shot effects
 * get audio sources on child objects of their own.
 */
#include "scenes/level/TruckFeedback.h"

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/content/LevelFile.h"
#include "scenes/content/TruckBuilder.h"
#include "scenes/level/HitResponse.h"
#include "scenes/level/TruckLights.h"
#include "scenes/level/TruckParticles.h"
#include "scenes/level/TruckSounds.h"

namespace scenes::level {

void AddTruckFeedback(const content::BuiltTruck& truck, ty::AudioSource* engine, bool testCourses) {
    ty::GameObject& root = *truck.root;
    auto& lights = root.AddComponent<TruckLights>();
    lights.headlights = truck.headlights;
    lights.brakeLights = truck.brakeLights;
    lights.reverseLights = truck.reverseLights;
    lights.lightPool = truck.lightPool;
    // Left empty for test courses, which makes every level index count as day.
    if (!testCourses) lights.levelSettings = content::LevelSettings();

    auto& sounds = root.AddComponent<TruckSounds>();
    sounds.engine = engine;
    // A separate source, because TruckSounds starts, stops and sets the volume of this loop
    // independently of the one-shots.
    ty::GameObject& beeper = root.CreateChild("ReverseBeeper");
    auto& beep = beeper.AddComponent<ty::AudioSource>();
    beep.clip = ty::AudioLibrary::Get("reverse_beep");
    beep.loop = true;
    sounds.beeper = &beep;
    sounds.effects = &root.CreateChild("TruckEffects").AddComponent<ty::AudioSource>();
    root.AddComponent<HitResponse>();
    TruckParticles::AddTo(root, truck.exhaust);
}

}  // namespace scenes::level
