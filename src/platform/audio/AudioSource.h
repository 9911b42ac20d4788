#pragma once
// Plays clips at its object. Play() starts the source's own voice with `clip` (restarting it);
// PlayOneShot() adds an overlapping voice that nothing cuts except Stop(). Volume, pitch and
// loop apply to the source's own voice at once; one-shots keep the volume they started with.
// The state (playing, time, voices) is kept the same with and without a sound device, so
// headless runs read what a player would hear.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace ty {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;  // plays whenever the source becomes enabled
    bool mute = false;

    float volume() const { return volume_; }
    void SetVolume(float v);   // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);    // clamped to 0.1..4; resamples the own voice

    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Stop();               // own voice and one-shots
    void Pause();
    void UnPause();
    bool isPlaying() const;    // own voice playing (also while AudioListener::pause holds)
    bool isPaused() const { return paused_; }
    // Seconds into the own voice's clip.
    float time() const { return time_; }
    // Own voice (when playing) plus live one-shots.
    int activeVoices() const;

    void OnEnable() override;
    void OnDisable() override;

    // Module internals.
    struct OneShot {
        AudioClipPtr clip;
        float volume = 1.0f;
        float time = 0.0f;
        int channel = -1;
        unsigned long long token = 0;
    };
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    int channel_ = -1;
    unsigned long long token_ = 0;
    std::vector<OneShot> oneShots_;

private:
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
};

}  // namespace ty
