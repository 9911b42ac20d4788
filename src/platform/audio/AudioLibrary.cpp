#include "platform/audio/AudioLibrary.h"

// Sections: synthesis helpers, the built-in sounds, the library.
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/core/Log.h"

namespace ty {

namespace {

// --- synthesis helpers ---

constexpr float kTwoPi = 6.28318530718f;
constexpr int kRate = AudioLibrary::kFrequency;

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// A soft, slightly reedy tone: sine plus a few decaying harmonics.
float Tone(float phase) {
    return std::sin(phase) + 0.35f * std::sin(2 * phase) + 0.12f * std::sin(3 * phase);
}

// Attack-decay envelope over `len` seconds.
float Env(float t, float len, float attack = 0.01f, float release = 0.08f) {
    if (t < 0 || t > len) return 0.0f;
    float a = std::min(1.0f, t / attack);
    float r = std::min(1.0f, (len - t) / release);
    return a * r;
}

struct Noise {
    uint32_t s = 12345;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
};

void Add(std::vector<float>& buf, float start, float len, float freq, float gain,
         float decay = 0.0f) {
    const auto i0 = static_cast<size_t>(start * kRate);
    const auto n = static_cast<size_t>(len * kRate);
    if (buf.size() < i0 + n) buf.resize(i0 + n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float e = Env(t, len, 0.008f, std::min(0.1f, len * 0.4f));
        if (decay > 0) e *= std::exp(-t * decay);
        buf[i0 + i] += gain * e * Tone(kTwoPi * freq * t);
    }
}

void Normalise(std::vector<float>& buf, float peak) {
    float m = 0.0f;
    for (float x : buf) m = std::max(m, std::abs(x));
    if (m > 0) for (float& x : buf) x *= peak / m;
}

// --- the built-in sounds ---

// `seconds` of sound, sample by sample: `sample(t)` is called in order of time, so it may keep
// state (phases, filters) between calls.
template <class F>
std::vector<float> Render(float seconds, F sample) {
    std::vector<float> b(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < b.size(); ++i) b[i] = sample(static_cast<float>(i) / kRate);
    return b;
}

std::vector<float> Click() {
    std::vector<float> b(static_cast<size_t>(0.05f * kRate));
    Noise nz;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        b[i] = std::exp(-t * 90.0f) * (0.8f * std::sin(kTwoPi * 1650.0f * t) + 0.25f * nz.Next() * std::exp(-t * 400.0f));
    }
    Normalise(b, 0.6f);
    return b;
}

// A dull knock with a falling pitch: something solid was hit.
std::vector<float> Hit() {
    Noise nz;
    float phase = 0.0f;
    std::vector<float> b = Render(0.35f, [&](float t) {
        phase += kTwoPi * (70.0f + 110.0f * std::exp(-t * 18.0f)) / kRate;
        return std::exp(-t * 11.0f) * std::sin(phase) + 0.5f * nz.Next() * std::exp(-t * 60.0f);
    });
    Normalise(b, 0.8f);
    return b;
}

std::vector<float> LevelComplete() {
    std::vector<float> b;
    // C5 E5 G5, then a held C major chord.
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 3; ++i) Add(b, i * 0.11f, 0.16f, Note(notes[i]), 0.5f, 4.0f);
    for (int n : {3, 7, 10, 15}) Add(b, 0.33f, 0.8f, Note(n), 0.3f, 2.5f);
    Add(b, 0.33f, 0.8f, Note(-9), 0.35f, 2.0f);
    Normalise(b, 0.7f);
    return b;
}

std::vector<float> LevelFail() {
    std::vector<float> b;
    // Four falling notes, the last one long with a wobble.
    const int notes[] = {-2, -3, -4};
    for (int i = 0; i < 3; ++i) Add(b, i * 0.28f, 0.26f, Note(notes[i]), 0.5f, 1.5f);
    const float start = 0.84f, len = 0.9f;
    const auto i0 = static_cast<size_t>(start * kRate);
    const auto n = static_cast<size_t>(len * kRate);
    b.resize(i0 + n, 0.0f);
    float phase = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = Note(-5) * (1.0f + 0.02f * std::sin(kTwoPi * 6.0f * t));
        phase += kTwoPi * f / kRate;
        b[i0 + i] += 0.5f * Env(t, len, 0.01f, 0.3f) * Tone(phase);
    }
    Normalise(b, 0.7f);
    return b;
}

// One second of a diesel idle: whole-hertz partials so the loop joins without a click.
std::vector<float> Engine() {
    std::vector<float> b(static_cast<size_t>(kRate));
    Noise nz;
    float lp = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float firing = 0.5f + 0.5f * std::sin(kTwoPi * 30.0f * t);
        float x = 0.5f * std::sin(kTwoPi * 30.0f * t) + 0.3f * std::sin(kTwoPi * 60.0f * t + 0.5f) +
                  0.18f * std::sin(kTwoPi * 90.0f * t + 1.1f) + 0.1f * std::sin(kTwoPi * 150.0f * t + 2.0f);
        lp += 0.08f * (nz.Next() - lp);
        x += 0.5f * lp * firing;
        b[i] = x;
    }
    Normalise(b, 0.5f);
    return b;
}

// A truck's reversing alarm: a 1 kHz beep for half a second, then half a second of silence;
// one second, so a looped source beeps once a second.
std::vector<float> ReverseBeep() {
    std::vector<float> b = Render(1.0f, [](float t) {
        if (t >= 0.5f) return 0.0f;
        return Env(t, 0.5f, 0.004f, 0.01f) * (std::sin(kTwoPi * 1000.0f * t) + 0.3f * std::sin(kTwoPi * 3000.0f * t));
    });
    Normalise(b, 0.5f);
    return b;
}

// Air brakes venting as the truck comes to rest: a burst of high noise that dies away.
std::vector<float> AirHiss() {
    Noise nz;
    float prev = 0.0f, lp = 0.0f;
    std::vector<float> b = Render(0.9f, [&](float t) {
        const float n = nz.Next();
        lp += 0.35f * ((n - prev) - lp);  // a first difference keeps the hiss bright
        prev = n;
        return Env(t, 0.9f, 0.02f, 0.5f) * std::exp(-t * 2.5f) * lp;
    });
    Normalise(b, 0.45f);
    return b;
}

// A heavy, short body thud: a low falling tone under a burst of dull noise.
std::vector<float> Thud() {
    Noise nz;
    float phase = 0.0f, lp = 0.0f;
    std::vector<float> b = Render(0.3f, [&](float t) {
        phase += kTwoPi * (45.0f + 60.0f * std::exp(-t * 25.0f)) / kRate;
        lp += 0.05f * (nz.Next() - lp);
        return std::exp(-t * 16.0f) * std::sin(phase) + 2.0f * lp * std::exp(-t * 30.0f);
    });
    Normalise(b, 0.85f);
    return b;
}

// Eight bars at 120 bpm: C G Am F with bass, plucked arpeggio and a light beat.
std::vector<float> Music() {
    const float beat = 0.5f;
    std::vector<float> b(static_cast<size_t>(16 * beat * kRate), 0.0f);
    const int chords[4][3] = {{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}};
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = bar * 4 * beat;
        const auto& c = chords[bar];
        for (int k = 0; k < 4; ++k) Add(b, t0 + k * beat, beat * 0.9f, Note(c[0] - 24), 0.35f, 3.0f);
        const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int k = 0; k < 8; ++k)
            Add(b, t0 + k * beat * 0.5f, beat * 0.45f, Note(c[arp[k]] + (k == 4 ? 12 : 0)), 0.18f, 6.0f);
    }
    Noise nz;
    for (int k = 0; k < 16; ++k) {
        const auto i0 = static_cast<size_t>(k * beat * kRate);
        for (size_t i = 0; i < static_cast<size_t>(0.12f * kRate) && i0 + i < b.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            b[i0 + i] += 0.4f * std::exp(-t * 30.0f) * std::sin(kTwoPi * (55.0f + 60.0f * std::exp(-t * 40.0f)) * t);
        }
        const auto h0 = static_cast<size_t>((k + 0.5f) * beat * kRate);
        for (size_t i = 0; i < static_cast<size_t>(0.04f * kRate) && h0 + i < b.size(); ++i)
            b[h0 + i] += 0.06f * std::exp(-static_cast<float>(i) / kRate * 120.0f) * nz.Next();
    }
    b.resize(static_cast<size_t>(16 * beat * kRate));
    Normalise(b, 0.45f);
    return b;
}

// --- the library ---

std::map<std::string, AudioClipPtr>& Table() {
    static std::map<std::string, AudioClipPtr> t;
    return t;
}

AudioClipPtr Build(const std::string& n) {
    std::vector<float> s;
    if (n == "click") s = Click();
    else if (n == "hit") s = Hit();
    else if (n == "level_complete") s = LevelComplete();
    else if (n == "level_fail") s = LevelFail();
    else if (n == "engine") s = Engine();
    else if (n == "music") s = Music();
    else if (n == "reverse_beep") s = ReverseBeep();
    else if (n == "air_hiss") s = AirHiss();
    else if (n == "thud") s = Thud();
    else return nullptr;
    return std::make_shared<AudioClip>(n, kRate, std::move(s));
}

}  // namespace

AudioClipPtr AudioLibrary::Get(const std::string& name) {
    auto& t = Table();
    if (auto it = t.find(name); it != t.end()) return it->second;
    AudioClipPtr c = Build(name);
    if (!c) {
        Log::Warning("unknown sound " + name + "; using silence");
        c = std::make_shared<AudioClip>(name, kRate, std::vector<float>(kRate / 10, 0.0f));
    }
    t[name] = c;
    return c;
}

void AudioLibrary::Add(const std::string& name, AudioClipPtr clip) { Table()[name] = std::move(clip); }

std::vector<std::string> AudioLibrary::BuiltInNames() {
    return {"click", "hit", "level_complete", "level_fail", "engine", "music", "reverse_beep", "air_hiss", "thud"};
}

}  // namespace ty
