#pragma once
// A sound in memory: mono 32-bit float samples at `frequency` Hz. Clips are made in code
// (AudioLibrary synthesises the game's); the mixer converts them to the device format once.
#include <memory>
#include <string>
#include <vector>

namespace ty {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, std::vector<float> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    float length() const;  // seconds

    // Mixer internals: the Mix_Chunk made from the samples for device `mixDevice` (owned by
    // the clip).
    void* mixChunk = nullptr;
    unsigned mixDevice = 0;

private:
    std::string name_;
    int frequency_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace ty
