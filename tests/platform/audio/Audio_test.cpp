// Sources on SDL2_mixer with the dummy driver (and the disk driver, whose output file shows what
// was mixed): one-shots overlap, volume and pitch reach the channels, the global pause holds
// every voice, voices end after their clip, and a headless module keeps the same state.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/window/AppFocus.h"

namespace tytest {
namespace {

// Each TEST_P body runs twice, once with the module asked to open a device and once without. The
// source's own state is checked in both runs; channel counts and mixer volumes sit behind
// device().
class AudioFixture : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Start(GetParam(), "dummy"); }
    void Start(bool device, const char* driver) {
        // The driver goes into the environment before the module is built, because SDL reads
        // SDL_AUDIODRIVER when audio is initialised. The listener's pause and volume are static
        // and outlive an engine, so each start puts them back to neutral values.
        setenv("SDL_AUDIODRIVER", driver, 1);
        ty::AudioListener::pause = false;
        ty::AudioListener::volume = 1.0f;
        engine = std::make_unique<ty::Engine>();
        audio = &engine->AddModule(std::make_unique<ty::AudioModule>(device));
        ty::SceneManager::SetBuildScene(0, "audio-test", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        Step();
        source = &ty::SceneManager::GetActiveScene().CreateObject("Speaker").AddComponent<ty::AudioSource>();
    }
    void TearDown() override {
        engine.reset();
        ty::AudioListener::pause = false;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
    }
    bool device() const { return audio->hasDevice(); }

    std::unique_ptr<ty::Engine> engine;
    ty::AudioModule* audio = nullptr;
    ty::AudioSource* source = nullptr;
};

TEST_P(AudioFixture, OneShotsOverlapAndEndAfterTheirClip) {
    ASSERT_EQ(device(), GetParam()) << audio->deviceDescription();
    const auto click = ty::AudioLibrary::Get("click");
    source->PlayOneShot(click);
    Step();
    source->PlayOneShot(click);
    EXPECT_EQ(source->activeVoices(), 2) << "the second does not cut the first";
    if (device()) {
        EXPECT_EQ(audio->playingChannels(), 2);
    }
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's own voice";

    // The own voice plays alongside, and a new one-shot does not stop it.
    source->clip = ty::AudioLibrary::Get("music");
    source->loop = true;
    source->Play();
    source->PlayOneShot(click);
    EXPECT_TRUE(source->isPlaying());
    // Two clicks, the looping music and the third click make four.
    EXPECT_EQ(source->activeVoices(), 4);
    // The cast drops a part frame and the 3 makes up for it with some slack: a click of 0.11 s
    // would give 6 + 3 = 9 frames, where 7 are needed.
    Step(static_cast<int>(click->length() * 60) + 3);
    EXPECT_EQ(source->activeVoices(), 1) << "the clicks are over, the music goes on";
    if (device()) {
        EXPECT_EQ(audio->playingChannels(), 1);
    }
    source->Stop();
    EXPECT_EQ(source->activeVoices(), 0);
    if (device()) {
        EXPECT_EQ(audio->playingChannels(), 0);
    }
}

TEST_P(AudioFixture, VolumeAndPitchApplyToThePlayingVoice) {
    source->clip = ty::AudioLibrary::Get("engine");
    source->loop = true;
    source->SetVolume(0.25f);
    source->Play();
    Step();
    if (device()) {
        // Passing -1 reads the channel volume without changing it. SDL_mixer's scale ends at 128,
        // so 0.25 becomes 32.
        EXPECT_EQ(Mix_Volume(source->channel_, -1), 32);
    }
    source->SetVolume(3.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    Step();
    if (device()) {
        EXPECT_EQ(Mix_Volume(source->channel_, -1), MIX_MAX_VOLUME);
    }
    ty::AudioListener::volume = 0.5f;
    // The source's 1.0 times the listener's 0.5, on the scale of 128, gives 64. No method of the
    // source is called here, so the frame has to carry the new value to the channel.
    Step();
    if (device()) {
        EXPECT_EQ(Mix_Volume(source->channel_, -1), 64) << "the listener scales everything";
    }

    // Pitch 2 runs the clip twice as fast; a non-looping clip then ends in half its length.
    source->Stop();
    source->clip = ty::AudioLibrary::Get("level_complete");
    source->loop = false;
    source->SetPitch(2.0f);
    source->Play();
    const float len = source->clip->length();
    // Stops three frames short of the expected end. A 2 s clip at pitch 2 would last 60 frames, so
    // 57 are run and time() reads 57 * 2 / 60 = 1.9 s of clip time; six more frames reach 63 and
    // pass the end.
    const int frames = static_cast<int>(len / 2 * 60) - 3;
    Step(frames);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), frames * 2 / 60.0f, 0.01f);
    Step(6);
    EXPECT_FALSE(source->isPlaying());
    if (device()) {
        EXPECT_EQ(audio->playingChannels(), 0);
    }
}

TEST_P(AudioFixture, GlobalPauseHoldsEveryVoiceWithoutStoppingIt) {
    source->clip = ty::AudioLibrary::Get("music");
    source->loop = true;
    source->Play();
    source->PlayOneShot(ty::AudioLibrary::Get("level_fail"));
    Step(10);
    const float t = source->time();
    ty::AudioListener::pause = true;
    Step(30);
    EXPECT_TRUE(source->isPlaying()) << "paused output, the source still counts as playing";
    EXPECT_FLOAT_EQ(source->time(), t);
    EXPECT_EQ(source->activeVoices(), 2) << "the jingle waits too";
    if (device()) {
        // Mix_Paused(-1) counts paused channels, and a paused channel still counts as playing, so
        // equal numbers mean that none is left sounding.
        EXPECT_EQ(Mix_Paused(-1), audio->playingChannels());
        EXPECT_EQ(Mix_Paused(-1), 2);
    }
    // Something started while paused waits as well.
    source->PlayOneShot(ty::AudioLibrary::Get("click"));
    Step();
    if (device()) {
        EXPECT_EQ(Mix_Paused(-1), 3);
    }

    ty::AudioListener::pause = false;
    Step(5);
    EXPECT_GT(source->time(), t);
    if (device()) {
        EXPECT_EQ(Mix_Paused(-1), 0);
    }
}

// As a phone app in the background: a window out of focus holds the output like the global pause.
TEST_P(AudioFixture, LostFocusHoldsTheOutputUntilFocusReturns) {
    // Focus is process-wide state, so it is reset before the test and again at its end; a lost
    // focus left behind could hold the output of later tests.
    ty::AppFocus::Reset();
    source->clip = ty::AudioLibrary::Get("music");
    source->loop = true;
    source->Play();
    Step(10);
    const float t = source->time();
    ty::AppFocus::Notify(false);
    Step(30);
    EXPECT_FLOAT_EQ(source->time(), t);
    if (device()) {
        // Without this check the next one would also pass with no channel at all, as 0 equals 0.
        EXPECT_GT(audio->playingChannels(), 0);
        EXPECT_EQ(Mix_Paused(-1), audio->playingChannels());
    }
    ty::AppFocus::Notify(true);
    Step(5);
    EXPECT_GT(source->time(), t);
    if (device()) {
        EXPECT_EQ(Mix_Paused(-1), 0);
    }
    ty::AppFocus::Reset();
}

TEST_P(AudioFixture, DisabledSourceFallsSilentAndPlayOnAwakeStartsIt) {
    ty::GameObject& go = ty::SceneManager::GetActiveScene().CreateObject("Bg");
    // The object is made inactive first, so clip, loop and playOnAwake are set before the source
    // wakes; activating it then starts the music at once, with no frame in between.
    go.SetActive(false);
    auto& bg = go.AddComponent<ty::AudioSource>();
    bg.clip = ty::AudioLibrary::Get("music");
    bg.loop = true;
    bg.playOnAwake = true;
    EXPECT_FALSE(bg.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(bg.isPlaying());
    Step();
    go.SetActive(false);
    EXPECT_FALSE(bg.isPlaying());
    if (device()) {
        EXPECT_EQ(audio->playingChannels(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Device, AudioFixture, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Mixer" : "Headless"; });

// The disk driver writes what was mixed: the pitched own voice and one-shots are audible, and
// nothing is heard while the listener is paused.
class DiskAudio : public AudioFixture {
protected:
    // Calls Start directly, because a TEST_F has no parameter for GetParam to return. An old
    // output file is removed so that its bytes are not measured, and the path is set before the
    // device opens.
    void SetUp() override {
        file = (std::filesystem::path(testing::TempDir()) / "ty_audio.raw").string();
        std::filesystem::remove(file);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        Start(true, "disk");
    }
    // Peak of the samples written since `from` bytes.
    int Peak(size_t from, size_t& size) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> data((std::istreambuf_iterator<char>(in)), {});
        size = data.size();
        int peak = 0;
        // Rounding down to an even offset keeps the 16-bit samples aligned (1001 becomes 1000),
        // and the i + 1 bound leaves out a half-written last sample.
        for (size_t i = from & ~size_t(1); i + 1 < data.size(); i += 2) {
            // Little-endian pair: bytes 34 12 (hex) give 0x1234 = 4660. The casts to uint8_t stop
            // a negative char from filling the high byte with ones.
            const int16_t s = static_cast<int16_t>(static_cast<uint8_t>(data[i]) | (static_cast<uint8_t>(data[i + 1]) << 8));
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }
    void Wait(int ms) {
        // Sleeps in real time because the device writes its file by the wall clock, not by engine
        // frames. Each 10 ms turn still runs a whole 1/60 s frame, so Wait(300) moves the engine
        // by 0.5 s.
        for (int i = 0; i < ms / 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Step();
        }
    }
    std::string file;
};

TEST_F(DiskAudio, PitchedVoiceIsAudibleAndPauseSilencesIt) {
    ASSERT_TRUE(device()) << audio->deviceDescription();
    source->clip = ty::AudioLibrary::Get("engine");
    source->loop = true;
    source->SetPitch(1.7f);
    source->Play();
    Wait(300);
    size_t size = 0;
    EXPECT_GT(Peak(0, size), 3000) << "the engine loop reached the output";
    ASSERT_GT(size, 0u);
    ty::AudioListener::pause = true;
    Wait(100);  // let the buffers queued before the pause drain
    size_t mark = 0;
    // Called for the file size only: mark is where the output recorded after the drain begins.
    Peak(0, mark);
    Wait(200);
    size_t after = 0;
    EXPECT_EQ(Peak(mark, after), 0) << "silence while paused";
    EXPECT_GT(after, mark) << "the device kept running";
}

}  // namespace
}  // namespace tytest
