#include "frontend/SoundManager.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Inspector.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "progress/PrefKeys.h"

using ty::PlayerPrefs;

void SoundManager::Start() {
    Instance = this;

    const bool vibrationOn = PlayerPrefs::GetInt(keys::kVibration) != 0;
    VibrationON->SetActive(vibrationOn);
    VibrationOFF->SetActive(!vibrationOn);

    // The sliders notify their handlers when the stored value moves them, so a stored effects
    // volume of 0 pauses the output again on the next start.
    if (PlayerPrefs::HasKey(keys::kMusic)) music->SetValue(PlayerPrefs::GetFloat(keys::kMusic));
    else PlayerPrefs::SetFloat(keys::kMusic, 1.0f);
    if (PlayerPrefs::HasKey(keys::kSound)) sound->SetValue(PlayerPrefs::GetFloat(keys::kSound));
    else PlayerPrefs::SetFloat(keys::kSound, 1.0f);

    BG_music->SetVolume(PlayerPrefs::GetFloat(keys::kMusic));
    AS_button_click->SetVolume(PlayerPrefs::GetFloat(keys::kSound));
}

void SoundManager::Music_sliderchange() {
    PlayerPrefs::SetFloat(keys::kMusic, music->value());
    BG_music->SetVolume(PlayerPrefs::GetFloat(keys::kMusic));
}

void SoundManager::Sound_sliderchange() {
    PlayerPrefs::SetFloat(keys::kSound, sound->value());
    AS_button_click->SetVolume(PlayerPrefs::GetFloat(keys::kSound));
    ty::AudioListener::pause = PlayerPrefs::GetFloat(keys::kSound) <= 0.0f;
}

void SoundManager::VibrationOFF_btn() {
    OnButtonClickSound();
    VibrationON->SetActive(false);
    VibrationOFF->SetActive(true);
    PlayerPrefs::SetInt(keys::kVibration, 0);
}

void SoundManager::VibrationON_btn() {
    OnButtonClickSound();
    VibrationON->SetActive(true);
    VibrationOFF->SetActive(false);
    PlayerPrefs::SetInt(keys::kVibration, 1);
}

void SoundManager::OnButtonClickSound() { AS_button_click->PlayOneShot(AC_button_click); }

void SoundManager::OnGameComplete() { AS_button_click->PlayOneShot(AC_level_Complete); }

void SoundManager::OnGameFail() { AS_button_click->PlayOneShot(AC_level_Fail); }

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
