#pragma once
// The settings panel's audio and vibration switches, kept in the store under "music", "sound"
// and "vibration", and the UI click and jingles.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty {
class AudioSource;
class Slider;
}  // namespace ty

class SoundManager : public ty::Component {
public:
    static inline ty::Ref<SoundManager> Instance;

    ty::Ref<ty::Slider> music;
    ty::Ref<ty::Slider> sound;
    ty::Ref<ty::AudioSource> BG_music;
    ty::Ref<ty::AudioSource> AS_button_click;
    ty::AudioClipPtr AC_button_click;
    ty::AudioClipPtr AC_level_Complete;
    ty::AudioClipPtr AC_level_Fail;
    ty::Ref<ty::GameObject> VibrationON;
    ty::Ref<ty::GameObject> VibrationOFF;

    void Start() override;

    void Music_sliderchange();
    void Sound_sliderchange();
    void VibrationON_btn();
    void VibrationOFF_btn();
    void OnButtonClickSound();
    void OnGameComplete();
    void OnGameFail();
};
