/*
 * Holds the playback state of one source and tells the running AudioModule, when there is one,
 * which voices to start or release. A start writes the state first and then calls the module; Stop
 * calls Release first, while the one-shot entries still exist, and then clears them. Enabling may
 * start the clip, and disabling stops every voice.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioModule.h"

namespace ty {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (auto* m = AudioModule::Current()) m->Release(*this);
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::SetPitch(float p) { pitch_ = std::clamp(p, 0.1f, 4.0f); }

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    if (auto* m = AudioModule::Current()) m->StartVoice(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // The volume is fixed here: 0.5 with a scale of 0.5 gives 0.25, and a negative scale counts as
    // 0.
    oneShots_.push_back({oneShot, volume_ * std::max(volumeScale, 0.0f), 0.0f, -1, 0});
    if (auto* m = AudioModule::Current()) m->StartOneShot(*this, oneShots_.size() - 1);
}

void AudioSource::Stop() {
    if (auto* m = AudioModule::Current()) m->Release(*this);
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return playing_ && !paused_; }

int AudioSource::activeVoices() const {
    return (playing_ ? 1 : 0) + static_cast<int>(oneShots_.size());
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace ty
