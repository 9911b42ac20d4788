/*
 * Plays AudioSource components through SDL_mixer. StartVoice gives a source a looping channel
 * whose silence PitchEffect overwrites with the resampled clip, while StartOneShot plays a chunk
 * that ChunkFor converts and caches for the device. Channels are reused, so tokens in Impl record
 * who holds one, and a stop request with an old token does nothing. Animate runs Advance for the
 * sources it finds, which moves playback time first and then brings the mixer into line. A
 * PitchedVoice is shared with the audio thread, so it must outlive its channel's effect.
 */
#include "platform/audio/AudioModule.h"

// Sections: device and chunks, pitched voices (channel effect), starting and stopping, the
// per-frame advance.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/window/AppFocus.h"

namespace ty {

namespace {
AudioModule* g_current = nullptr;
constexpr int kChannels = 32;

// Numbers start at 1, leaving 0 to mean no device. A fresh number makes ChunkFor rebuild chunks
// cached for an earlier device.
unsigned NextDevice() {
    static unsigned n = 0;
    return ++n;
}

// The player's global pause, or an application in the background: both hold all output.
bool OutputHeld() { return AudioListener::silenced() || !AppFocus::hasFocus(); }
}  // namespace

// --- pitched voices ---

// The own voice of a source plays a looping silent chunk; this effect replaces the silence with
// the clip resampled at the source's pitch, so pitch can change smoothly while it plays.
struct PitchedVoice {
    AudioClipPtr clip;       // kept alive while the audio thread reads it
    double pos = 0.0;        // in clip samples (audio thread only)
    // Clip samples per output frame, atomic because Advance writes it while the audio thread
    // reads. A 22050 Hz clip at pitch 1 on a 44100 Hz device steps by 0.5.
    std::atomic<double> step{1.0};
    std::atomic<bool> loop{false};
    int channels = 2;
};

// Runs on the audio thread. Past the end of an unlooped clip it writes zeros, and the channel
// stays busy until Advance halts it.
static void PitchEffect(int, void* stream, int len, void* udata) {
    auto* v = static_cast<PitchedVoice*>(udata);
    auto* out = static_cast<Sint16*>(stream);
    const std::vector<float>& s = v->clip->samples();
    const int frames = len / static_cast<int>(sizeof(Sint16)) / v->channels;
    const double step = v->step.load(std::memory_order_relaxed);
    const bool loop = v->loop.load(std::memory_order_relaxed);
    const auto n = static_cast<double>(s.size());
    for (int f = 0; f < frames; ++f) {
        float x = 0.0f;
        if (!s.empty() && (loop || v->pos < n - 1)) {
            if (loop && v->pos >= n) v->pos = std::fmod(v->pos, n);
            const auto i = static_cast<size_t>(v->pos);
            // A loop blends its last sample into its first, so the join has no step: with 100
            // samples, position 99.5 mixes samples 99 and 0 equally. Without looping the index
            // stays on the last sample.
            const auto j = loop ? (i + 1) % s.size() : std::min(i + 1, s.size() - 1);
            const float t = static_cast<float>(v->pos - static_cast<double>(i));
            x = s[i] + (s[j] - s[i]) * t;
            v->pos += step;
        }
        const auto q = static_cast<Sint16>(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        for (int c = 0; c < v->channels; ++c) out[f * v->channels + c] = q;
    }
}

struct AudioModule::Impl {
    int freq = 44100;
    int channels = 2;
    Mix_Chunk* silence = nullptr;
    std::map<int, std::unique_ptr<PitchedVoice>> voices;  // by channel
    unsigned long long tokens[kChannels] = {};            // who holds each channel
    unsigned long long nextToken = 1;
    bool appliedPause = false;
    bool warnedFull = false;

    // A finished one-shot's channel can pass to another sound, so the number alone proves nothing;
    // the token must match too. Token 0 marks a free channel and never counts as held.
    bool Holds(int ch, unsigned long long token) const {
        return ch >= 0 && ch < kChannels && tokens[ch] == token && token != 0;
    }
    // The channel is halted before its voice is erased, because the effect reads that voice until
    // it is removed.
    void Halt(int ch, unsigned long long token) {
        if (!Holds(ch, token)) return;
        Mix_HaltChannel(ch);  // also removes the channel's effects
        voices.erase(ch);
        tokens[ch] = 0;
    }
};

// --- device and chunks ---

AudioModule::AudioModule(bool withDevice) : impl_(std::make_unique<Impl>()) {
    g_current = this;
    if (!withDevice) {
        description_ = "no device (headless)";
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        description_ = std::string("no audio: ") + SDL_GetError();
        Log::Warning(description_);
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        description_ = std::string("no audio device: ") + Mix_GetError();
        Log::Warning(description_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    // The device may open with another rate or channel count than requested, so later conversions
    // use the values read back here.
    Mix_QuerySpec(&impl_->freq, &format, &impl_->channels);
    Mix_AllocateChannels(kChannels);
    const size_t bytes = 4096 * static_cast<size_t>(impl_->channels) * sizeof(Sint16);
    auto* buf = static_cast<Uint8*>(SDL_calloc(1, bytes));
    impl_->silence = Mix_QuickLoad_RAW(buf, static_cast<Uint32>(bytes));
    if (impl_->silence) impl_->silence->allocated = 1;  // Mix_FreeChunk frees buf
    // Set only once the mixer is open: the early returns above skip it, and the playback methods
    // do nothing while it is zero.
    device_ = NextDevice();
    const char* driver = SDL_GetCurrentAudioDriver();
    description_ = std::to_string(impl_->freq) + " Hz, " + std::to_string(impl_->channels) +
                   " ch (" + (driver ? driver : "?") + ")";
    Log::Info("audio: " + description_);
}

AudioModule::~AudioModule() {
    if (device_) {
        // Channels stop before the voices and the silent chunk they read are freed, and the mixer
        // closes last.
        Mix_HaltChannel(-1);
        impl_->voices.clear();
        if (impl_->silence) Mix_FreeChunk(impl_->silence);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // A newer module may have taken over as current; it is left in place.
    if (g_current == this) g_current = nullptr;
}

AudioModule* AudioModule::Current() { return g_current; }

int AudioModule::playingChannels() const { return device_ ? Mix_Playing(-1) : 0; }

namespace {
// The clip converted to the device's rate and channel count (signed 16-bit).
Mix_Chunk* ChunkFor(AudioClip& clip, unsigned device, int freq, int channels) {
    if (clip.mixChunk && clip.mixDevice == device) return static_cast<Mix_Chunk*>(clip.mixChunk);
    if (clip.mixChunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.mixChunk));
    const auto& s = clip.samples();
    const double ratio = static_cast<double>(clip.frequency()) / freq;
    // Keeps the duration at the new rate: 11025 samples at 22050 Hz give a ratio of 0.5 on a 44100
    // Hz device, so 22050 frames.
    const auto frames = static_cast<size_t>(static_cast<double>(s.size()) / ratio);
    // An empty clip still gets one silent frame, so the buffer is never zero bytes long.
    const size_t bytes = std::max<size_t>(frames, 1) * static_cast<size_t>(channels) * sizeof(Sint16);
    auto* buf = static_cast<Sint16*>(SDL_calloc(1, bytes));
    for (size_t f = 0; f < frames && !s.empty(); ++f) {
        const double p = static_cast<double>(f) * ratio;
        const auto i = std::min(static_cast<size_t>(p), s.size() - 1);
        const size_t j = std::min(i + 1, s.size() - 1);
        const float x = s[i] + (s[j] - s[i]) * static_cast<float>(p - static_cast<double>(i));
        const auto q = static_cast<Sint16>(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        for (int c = 0; c < channels; ++c) buf[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = q;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(buf), static_cast<Uint32>(bytes));
    if (!chunk) {
        SDL_free(buf);
        return nullptr;
    }
    // Hands the buffer to the chunk, so Mix_FreeChunk releases both.
    chunk->allocated = 1;
    clip.mixChunk = chunk;
    clip.mixDevice = device;
    return chunk;
}

// Scales by the listener's volume and clamps to the mixer's range of 0 to 128: 0.5 under a
// listener volume of 0.5 gives 32.
int MixVolume(float v) {
    return std::clamp(static_cast<int>(std::lround(v * AudioListener::volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
}  // namespace

// --- starting and stopping ---

void AudioModule::StartVoice(AudioSource& s) {
    if (!device_) return;
    // Restarting a source ends its previous voice first, so the two never overlap.
    impl_->Halt(s.channel_, s.token_);
    s.channel_ = -1;
    if (!s.clip || !impl_->silence) return;
    auto voice = std::make_unique<PitchedVoice>();
    voice->clip = s.clip;
    voice->channels = impl_->channels;
    voice->step = s.pitch() * s.clip->frequency() / static_cast<double>(impl_->freq);
    voice->loop = s.loop;
    // Start paused so the effect is in place before the first sample is mixed.
    const int ch = Mix_PlayChannel(-1, impl_->silence, -1);
    if (ch < 0) {
        if (!impl_->warnedFull) Log::Warning("audio: all channels busy; a sound is dropped");
        impl_->warnedFull = true;
        return;
    }
    Mix_Pause(ch);
    Mix_RegisterEffect(ch, PitchEffect, nullptr, voice.get());
    Mix_Volume(ch, s.mute ? 0 : MixVolume(s.volume()));
    // Moving the unique_ptr leaves the voice at the same address, so the pointer registered with
    // the effect stays valid.
    impl_->voices[ch] = std::move(voice);
    impl_->tokens[ch] = s.token_ = impl_->nextToken++;
    s.channel_ = ch;
    // If output is held or the source is paused, the channel stays paused and Advance resumes it
    // later.
    if (!OutputHeld() && !s.isPaused()) Mix_Resume(ch);
}

// Plays the chunk at the clip's own speed, without the source's pitch. Volume and mute are read
// here once; Advance does not update them for one-shots.
void AudioModule::StartOneShot(AudioSource& s, size_t index) {
    if (!device_ || index >= s.oneShots_.size()) return;
    AudioSource::OneShot& o = s.oneShots_[index];
    Mix_Chunk* chunk = ChunkFor(*o.clip, device_, impl_->freq, impl_->channels);
    if (!chunk) return;
    const int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < 0) {
        if (!impl_->warnedFull) Log::Warning("audio: all channels busy; a sound is dropped");
        impl_->warnedFull = true;
        return;
    }
    Mix_Volume(ch, s.mute ? 0 : MixVolume(o.volume));
    impl_->voices.erase(ch);
    impl_->tokens[ch] = o.token = impl_->nextToken++;
    o.channel = ch;
    if (OutputHeld()) Mix_Pause(ch);
}

// One-shot entries stay in the list without a channel, and Advance drops them when their time runs
// out.
void AudioModule::Release(AudioSource& s) {
    if (!device_) return;
    impl_->Halt(s.channel_, s.token_);
    s.channel_ = -1;
    for (auto& o : s.oneShots_) {
        impl_->Halt(o.channel, o.token);
        o.channel = -1;
    }
}

void AudioModule::OnObjectFreed(GameObject& go) {
    for (AudioSource* s : go.GetComponents<AudioSource>()) Release(*s);
}

// --- the per-frame advance ---

void AudioModule::Advance(AudioSource& s, float dt, bool globalPause) {
    const bool run = !globalPause && dt > 0.0f;
    if (s.playing_ && s.clip) {
        if (run && !s.paused_) {
            s.time_ += dt * s.pitch();
            const float len = s.clip->length();
            if (s.time_ >= len) {
                if (s.loop && len > 0.0f) {
                    // Keeps the overshoot so the loop stays in step: 1.25 s into a 1 s clip
                    // becomes 0.25 s.
                    s.time_ = std::fmod(s.time_, len);
                } else {
                    s.playing_ = false;
                    s.time_ = 0.0f;
                }
            }
        }
    } else if (s.playing_) {
        s.playing_ = false;
    }
    if (run)
        for (auto& o : s.oneShots_) o.time += dt;
    std::vector<AudioSource::OneShot> live;
    for (auto& o : s.oneShots_) {
        if (o.time < o.clip->length()) {
            live.push_back(o);
        } else if (device_) {
            // The channel may already play a newer sound; the token check in Halt then leaves it
            // alone.
            impl_->Halt(o.channel, o.token);
        }
    }
    s.oneShots_ = std::move(live);

    if (!device_) return;
    if (!s.playing_) {
        impl_->Halt(s.channel_, s.token_);
        s.channel_ = -1;
    }
    // A source without a clip was marked as stopped and lost its channel above, so s.clip is not
    // null in this block.
    if (impl_->Holds(s.channel_, s.token_)) {
        const int ch = s.channel_;
        Mix_Volume(ch, s.mute ? 0 : MixVolume(s.volume()));
        if (auto it = impl_->voices.find(ch); it != impl_->voices.end()) {
            it->second->step = s.pitch() * s.clip->frequency() / static_cast<double>(impl_->freq);
            it->second->loop = s.loop;
        }
        if (globalPause || s.paused_) Mix_Pause(ch); else Mix_Resume(ch);
    }
    for (auto& o : s.oneShots_)
        if (impl_->Holds(o.channel, o.token)) {
            // One-shots follow the global hold but not the source's own pause.
            if (globalPause) Mix_Pause(o.channel); else Mix_Resume(o.channel);
        }
}

void AudioModule::Animate(float) {
    const bool globalPause = OutputHeld();
    // Unscaled time keeps sounds advancing when the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    if (device_ && globalPause != impl_->appliedPause) {
        // Pauses all channels at once when a hold begins. There is no matching resume here:
        // Advance resumes channels one by one, so sources paused on their own stay paused.
        if (globalPause) Mix_Pause(-1);
        impl_->appliedPause = globalPause;
    }
    for (AudioSource* s : Engine::Current().FindObjectsOfType<AudioSource>()) Advance(*s, dt, globalPause);
}

}  // namespace ty
