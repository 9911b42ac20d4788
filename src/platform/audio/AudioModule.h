#pragma once
// Runs the sources: advances their clocks on unscaled time (not scaled: a paused game still plays
// its menu sounds), ends non-looping voices, and, with a device, mirrors each voice on an
// SDL2_mixer channel. The source's own voice is pitched by resampling inside a channel effect,
// so the engine loop follows the engine speed without restarting. Without a device (headless,
// or no audio driver) the same state is kept and no sound is made.
#include <memory>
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
    ModuleStage Stage() const override { return ModuleStage::Audio; }
    // Voices are advanced here, once a frame (after the game's updates).
    void Animate(float scaledDt) override;
    void OnObjectFreed(GameObject& go) override;

    // The module of the running engine (sources reach the mixer through it), or nullptr.
    static AudioModule* Current();

    bool hasDevice() const { return device_ != 0; }
    // Mixer channels playing now (0 without a device).
    int playingChannels() const;
    // The opened device ("44100 Hz, 2 ch"), or why there is none.
    const std::string& deviceDescription() const { return description_; }

    // Called by sources: start the own voice or a one-shot now, stop everything of a source.
    void StartVoice(AudioSource& s);
    void StartOneShot(AudioSource& s, size_t index);
    void Release(AudioSource& s);

private:
    struct Impl;
    void Advance(AudioSource& s, float dt, bool globalPause);
    unsigned device_ = 0;  // generation of the open device, 0 without one
    std::string description_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ty
