#pragma once
// Runs the sources: advances their clocks on unscaled time (not scaled: a paused game still plays
// its menu sounds), ends non-looping voices, and, with a device, mirrors each voice on an
// SDL2_mixer channel. The source's own voice is pitched by resampling inside a channel effect,
// so the engine loop follows the engine speed without restarting. Without a device (headless,
// or no audio driver) the same state is kept and no sound is made.
#include <string>

#include "platform/core/Engine.h"

namespace ty {

class AudioSource;

class AudioModule : public EngineModule {
public:
    // `withDevice` false: state only. With a device that fails to open, a warning is logged and
    // the module carries on without sound.
    explicit AudioModule(bool withDevice);
    ~AudioModule() override;
    const char* ModuleName() const override { return "audio"; }
    // Voices are advanced here, once a frame (after the game's updates).
    void Animate(float scaledDt) override;
    void OnObjectFreed(GameObject& go) override;

    bool hasDevice() const { return device_; }
    // Mixer channels playing now (0 without a device).
    int playingChannels() const;
    // The opened device ("44100 Hz, 2 ch"), or why there is none.
    const std::string& deviceDescription() const { return description_; }

private:
    void Sync(AudioSource& s, float dt);
    bool device_ = false;
    std::string description_;
};

}  // namespace ty
