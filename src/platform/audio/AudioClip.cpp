/*
 * Holds a clip's samples and frees its cached mixer chunk; a rate of zero or less becomes 44100,
 * so length() never divides by zero.
 */
#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

namespace ty {

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : name_(std::move(name)), frequency_(frequency > 0 ? frequency : 44100), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
    if (mixChunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(mixChunk));
}

float AudioClip::length() const {
    return static_cast<float>(samples_.size()) / static_cast<float>(frequency_);
}

}  // namespace ty
