/*
 * Keeps one fixed set of sky, fog and light values per setting and puts the chosen set into
 * effect. Enabling a SettingLook component passes its setting and the main light to ApplyLook,
 * which fetches the values through LookOf and writes them to the shared render settings, then to
 * the light. Those settings are global, so the look applied last wins and nothing restores the
 * previous one.
 */
#include "scenes/content/SettingLook.h"

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace content {

namespace {

// The fog takes the horizon's colour, so distant scenery fades into the sky.
const SettingLookValues kYard{
    .ambient = {0.42f, 0.45f, 0.5f},
    .skyTop = {0.36f, 0.6f, 0.92f}, .skyHorizon = {0.78f, 0.88f, 0.97f}, .skyGround = {0.55f, 0.6f, 0.58f},
    .fogColor = {0.78f, 0.88f, 0.97f}, .fogStart = 60.0f, .fogEnd = 260.0f,
    .sunEuler = {50.0f, -35.0f, 0.0f}, .sunColor = {1.0f, 0.97f, 0.9f}, .sunIntensity = 1.0f,
    .shadowStrength = 0.55f,
    .sunDisc = {1.0f, 0.95f, 0.82f}, .cloudCover = 0.42f, .cloudBrightness = 1.0f};
// Sea haze: a paler, cooler sky and a lower sun from the water's side.
const SettingLookValues kPort{
    .ambient = {0.45f, 0.48f, 0.54f},
    .skyTop = {0.42f, 0.6f, 0.82f}, .skyHorizon = {0.8f, 0.85f, 0.9f}, .skyGround = {0.5f, 0.56f, 0.62f},
    .fogColor = {0.8f, 0.85f, 0.9f}, .fogStart = 50.0f, .fogEnd = 230.0f,
    .sunEuler = {40.0f, -120.0f, 0.0f}, .sunColor = {1.0f, 0.96f, 0.88f}, .sunIntensity = 0.95f,
    .shadowStrength = 0.5f,
    .sunDisc = {1.0f, 0.93f, 0.8f}, .cloudCover = 0.55f, .cloudBrightness = 0.97f};
// Late afternoon between buildings: warm low light, a golden horizon.
const SettingLookValues kCity{
    .ambient = {0.42f, 0.42f, 0.46f},
    .skyTop = {0.38f, 0.56f, 0.86f}, .skyHorizon = {0.93f, 0.85f, 0.74f}, .skyGround = {0.52f, 0.5f, 0.48f},
    .fogColor = {0.9f, 0.84f, 0.76f}, .fogStart = 70.0f, .fogEnd = 280.0f,
    .sunEuler = {34.0f, 130.0f, 0.0f}, .sunColor = {1.0f, 0.88f, 0.72f}, .sunIntensity = 1.0f,
    .shadowStrength = 0.6f,
    .sunDisc = {1.0f, 0.8f, 0.55f}, .cloudCover = 0.3f, .cloudBrightness = 1.02f};
// After dark: a dim blue moon, enough ambient to read the course, lamps do the rest.
const SettingLookValues kNight{
    .ambient = {0.16f, 0.18f, 0.28f},
    .skyTop = {0.01f, 0.02f, 0.06f}, .skyHorizon = {0.08f, 0.1f, 0.18f}, .skyGround = {0.03f, 0.03f, 0.05f},
    .fogColor = {0.06f, 0.07f, 0.12f}, .fogStart = 40.0f, .fogEnd = 190.0f,
    .sunEuler = {58.0f, 25.0f, 0.0f}, .sunColor = {0.5f, 0.58f, 0.82f}, .sunIntensity = 0.5f,
    .shadowStrength = 0.35f,
    .sunDisc = {0.55f, 0.6f, 0.75f}, .cloudCover = 0.3f, .cloudBrightness = 0.16f};

}  // namespace

// Yard leaves the switch and shares the final return, so a value outside the listed cases also
// gets the Yard look. With no default case, compilers can warn when a new setting is left out.
const SettingLookValues& LookOf(LevelSetting setting) {
    switch (setting) {
        case LevelSetting::Port: return kPort;
        case LevelSetting::City: return kCity;
        case LevelSetting::Night: return kNight;
        case LevelSetting::Yard: break;
    }
    return kYard;
}

void ApplyLook(LevelSetting setting, ty::Light* sun) {
    const SettingLookValues& l = LookOf(setting);
    ty::RenderSettings::ambientColor = l.ambient;
    ty::RenderSettings::skyTopColor = l.skyTop;
    ty::RenderSettings::skyHorizonColor = l.skyHorizon;
    ty::RenderSettings::skyGroundColor = l.skyGround;
    ty::RenderSettings::sunDiscColor = l.sunDisc;
    ty::RenderSettings::cloudCover = l.cloudCover;
    ty::RenderSettings::cloudBrightness = l.cloudBrightness;
    ty::RenderSettings::fog = true;
    // Set apart from the horizon colour: the two are equal for Yard and Port but differ slightly
    // for City and Night, so adjust them together to keep distant scenery blending into the sky.
    ty::RenderSettings::fogColor = l.fogColor;
    ty::RenderSettings::fogStart = l.fogStart;
    // Must stay below the 400 that SettingScenery extends the ground by; City's 280 is the largest
    // here.
    ty::RenderSettings::fogEnd = l.fogEnd;
    // Without a light the sky, sun disc, clouds and fog have already changed; only direction,
    // colour, intensity and shadows are skipped.
    if (!sun) return;
    sun->transform().SetEulerAngles(l.sunEuler);
    sun->color = l.sunColor;
    sun->intensity = l.sunIntensity;
    sun->shadowStrength = l.shadowStrength;
}

// The setting is read at this moment, so changing it on an enabled component shows only after the
// next OnEnable.
void SettingLook::OnEnable() { ApplyLook(setting, ty::Light::main()); }

}  // namespace content
