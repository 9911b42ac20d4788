/*
 * Ties the settings widgets to stored preferences and to two audio sources, one for music and one
 * for effects. Start pushes the stored values into the widgets and sources. After that, each
 * slider or vibration handler writes its preference, and the slider handlers set the volume from
 * what they read back. The button click and both jingles share the effects source, so one volume
 * governs all three.
 */
#include "frontend/SoundManager.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Inspector.h"
#include "platform/ui/Slider.h"
#include "progress/PrefKeys.h"

void SoundManager::Start() {
    Instance = this;

    const bool vibrationOn = keys::Read(keys::kVibration) != 0;
    VibrationON->SetActive(vibrationOn);
    VibrationOFF->SetActive(!vibrationOn);

    // The sliders notify their handlers when the stored value moves them, so a stored effects
    // volume of 0 pauses the output again on the next start.
    if (!keys::WriteFirstRun(keys::kMusic)) music->SetValue(keys::Read(keys::kMusic));
    if (!keys::WriteFirstRun(keys::kSound)) sound->SetValue(keys::Read(keys::kSound));

    // Set directly as well, because the slider step above is skipped when WriteFirstRun returns
    // true.
    BG_music->SetVolume(keys::Read(keys::kMusic));
    AS_button_click->SetVolume(keys::Read(keys::kSound));
}

void SoundManager::Music_sliderchange() {
    keys::Write(keys::kMusic, music->value());
    BG_music->SetVolume(keys::Read(keys::kMusic));
}

void SoundManager::Sound_sliderchange() {
    keys::Write(keys::kSound, sound->value());
    AS_button_click->SetVolume(keys::Read(keys::kSound));
    // The pause flag is global, not per source: a stored effects volume of 0 sets it and a value
    // such as 0.01 clears it.
    ty::AudioListener::pause = keys::Read(keys::kSound) <= 0.0f;
}

// Shows the OFF object and stores 0, the value Start tests for, so the same state comes back on
// the next start.
void SoundManager::VibrationOFF_btn() {
    OnButtonClickSound();
    VibrationON->SetActive(false);
    VibrationOFF->SetActive(true);
    keys::Write(keys::kVibration, 0);
}

void SoundManager::VibrationON_btn() {
    OnButtonClickSound();
    VibrationON->SetActive(true);
    VibrationOFF->SetActive(false);
    keys::Write(keys::kVibration, 1);
}

void SoundManager::OnButtonClickSound() { AS_button_click->PlayOneShot(AC_button_click); }

void SoundManager::OnGameComplete() { AS_button_click->PlayOneShot(AC_level_Complete); }

void SoundManager::OnGameFail() { AS_button_click->PlayOneShot(AC_level_Fail); }

// The names are separate string literals, so renaming a member leaves its registered name
// unchanged.
TY_REFLECT(SoundManager) {
    r.Instance(&SoundManager::Instance);
    r.Op("Music_sliderchange", &SoundManager::Music_sliderchange);
    r.Op("Sound_sliderchange", &SoundManager::Sound_sliderchange);
    r.Op("VibrationON_btn", &SoundManager::VibrationON_btn);
    r.Op("VibrationOFF_btn", &SoundManager::VibrationOFF_btn);
    r.Op("OnButtonClickSound", &SoundManager::OnButtonClickSound);
    r.Op("OnGameComplete", &SoundManager::OnGameComplete);
    r.Op("OnGameFail", &SoundManager::OnGameFail);
    r.Field("music", &SoundManager::music);
    r.Field("sound", &SoundManager::sound);
    r.Field("BG_music", &SoundManager::BG_music);
    r.Field("AS_button_click", &SoundManager::AS_button_click);
    r.Field("VibrationON", &SoundManager::VibrationON);
    r.Field("VibrationOFF", &SoundManager::VibrationOFF);
    // The global pause, for scenarios.
    r.Static("audioPaused", &ty::AudioListener::pause);
}
