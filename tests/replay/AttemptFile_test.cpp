// The replay file: what is written reads back the same, and every kind of damage is refused with
// its reason; a damaged best file is skipped with one warning and replaced by the next best win.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "replay/AttemptFile.h"
#include "replay/ReplaySession.h"

namespace tytest {
namespace {

using replay::Attempt;

// A small attempt with distinct values, so that swapped or dropped fields show after a round trip.
// The damage test computes byte offsets from its three frames, so changing their number moves
// those offsets.
Attempt Sample() {
    Attempt a;
    a.level = 4;
    a.truck = 2;
    a.outcome = replay::Outcome::Won;
    a.livesLost = 1;
    a.seconds = 12.5f;
    a.frames = {{1.0f / 60.0f, 1.0f}, {0.02f, 0.001f}, {1.0f / 60.0f, 1.0f}};
    replay::StepRecord s;
    s.throttle = 0.75f;
    s.steer = -0.25f;
    s.reverse = true;
    s.engineOn = true;
    s.position = {1.0f, 0.3f, -7.5f};
    s.rotation = glm::angleAxis(0.4f, glm::vec3(0, 1, 0));
    // The steps start equal and then differ in handbrake and brake, which shows whether each
    // step's controls are kept apart.
    a.steps = {s, s};
    a.steps[1].handbrake = true;
    a.steps[1].brake = 1.0f;
    // Step numbers count from 0, so with two steps 1 is the last step a revive can come before.
    a.revivesBeforeStep = {1};
    return a;
}

// Puts a u32 at `at` and the checksum back, as a writer with another idea of the format would.
void PatchU32(std::string& bytes, size_t at, uint32_t v) {
    // Writes the low byte first, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    // Has to compute the same checksum as the encoder, starting value included. Otherwise each
    // patched file would be refused for its checksum and the check it is aimed at would never be
    // reached.
    uint64_t h = 1469598103934665603ull;
    // The last 8 bytes hold the checksum itself and are left out. Writing the bound as i + 8
    // avoids an unsigned wrap for very short input.
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 1099511628211ull;
    }
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + static_cast<size_t>(i)] = static_cast<char>((h >> (8 * i)) & 0xff);
}

TEST(AttemptFile, WhatIsWrittenReadsBackTheSame) {
    const Attempt a = Sample();
    Attempt b;
    std::string error;
    ASSERT_TRUE(replay::DecodeAttempt(replay::EncodeAttempt(a), b, error)) << error;
    EXPECT_EQ(b.level, 4);
    EXPECT_EQ(b.truck, 2);
    EXPECT_EQ(b.outcome, replay::Outcome::Won);
    EXPECT_EQ(b.livesLost, 1);
    EXPECT_EQ(b.seconds, 12.5f);
    ASSERT_EQ(b.frames.size(), 3u);
    EXPECT_EQ(b.frames[1].timeScale, 0.001f);
    ASSERT_EQ(b.steps.size(), 2u);
    EXPECT_EQ(b.steps[0].position, a.steps[0].position);
    EXPECT_EQ(b.steps[0].rotation, a.steps[0].rotation);
    EXPECT_TRUE(b.steps[0].reverse && b.steps[0].engineOn && !b.steps[0].handbrake);
    EXPECT_TRUE(b.steps[1].handbrake);
    EXPECT_EQ(b.revivesBeforeStep, a.revivesBeforeStep);
    // Level and truck are stored counting from 0 and shown counting from 1, so 4 and 2 read as
    // level 5 and truck 3.
    EXPECT_EQ(replay::OutcomeLine(b), "won level 5 truck 3 in 12.5 s, 1 life lost");
}

// A replay holds at most five minutes of a level: an attempt one step or frame past that is
// refused, so checking the largest file there can be plays in seconds, not half a minute.
TEST(AttemptFile, AnAttemptLongerThanAReplayHoldsIsRefused) {
    // The limits are 60 * 300 = 18000 steps and 144 * 300 = 43200 frames, each checked by itself.
    // Six minutes at 60 frames a second has 21600 of both: the frames would pass, but the steps
    // are too many.
    const struct {
        const char* what;
        size_t steps, frames;
        bool kept;
    } cases[] = {
        {"five minutes of steps and frames", 60 * 300, 144 * 300, true},
        {"one step more", 60 * 300 + 1, 144 * 300, false},
        {"one frame more", 60 * 300, 144 * 300 + 1, false},
        {"six minutes at 60 frames a second", 60 * 360, 60 * 360, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Attempt a = Sample();
        a.steps.resize(c.steps, a.steps[0]);
        a.frames.resize(c.frames, a.frames[0]);
        Attempt b;
        std::string error;
        // Encoding does not enforce the limits; the refusal comes from decoding.
        EXPECT_EQ(replay::DecodeAttempt(replay::EncodeAttempt(a), b, error), c.kept) << error;
        if (!c.kept) {
            EXPECT_NE(error.find("over the limits"), std::string::npos) << error;
        }
    }
}

TEST(AttemptFile, DamagedFilesAreRefusedWithTheirReason) {
    const std::string good = replay::EncodeAttempt(Sample());
    // Offsets: version 4, level 8, steps count 32, first step's throttle after the frames.
    const size_t firstStep = 40 + 3 * 8;
    // With three frames of 8 bytes the first step starts at byte 64. The last revive is the u32
    // just before the 8-byte checksum, hence size - 12. Cut or extended files are expected to fail
    // for their length and not their checksum, so the length has to be judged first. 0x7fc00000 is
    // the bit pattern of a float NaN.
    const struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* reason;
    } cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, "truncated"},
        {"wrong magic", [](std::string& b) { b[0] = 'X'; }, "wrong magic"},
        {"wrong version", [](std::string& b) { PatchU32(b, 4, 2); }, "version 2"},
        {"cut in the middle", [](std::string& b) { b.resize(b.size() / 2); }, "truncated"},
        {"cut before the checksum", [](std::string& b) { b.resize(b.size() - 3); }, "truncated"},
        {"bytes after the end", [](std::string& b) { b += "xx"; }, "trailing bytes"},
        {"a flipped byte", [firstStep](std::string& b) { b[firstStep + 1] ^= 0x10; }, "checksum"},
        {"an absurd step count", [](std::string& b) { PatchU32(b, 32, 0xfffffff0u); }, "over the limits"},
        {"a negative level", [](std::string& b) { PatchU32(b, 8, 0xffffffffu); }, "out of range"},
        {"a step that is not a number",
         [firstStep](std::string& b) { PatchU32(b, firstStep, 0x7fc00000u); }, "not a number"},
        {"a revive past the last step", [](std::string& b) { PatchU32(b, b.size() - 12, 99); }, "revive"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        Attempt out;
        // The sample's level is 4, so 77 survives only if a refused file leaves the output
        // untouched.
        out.level = 77;
        std::string error;
        EXPECT_FALSE(replay::DecodeAttempt(bytes, out, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.level, 77) << c.what << ": a refused file changed the attempt";
    }
}

TEST(AttemptFile, ADamagedBestIsSkippedWithOneWarningAndReplacedByTheNextWin) {
    const auto dir = std::filesystem::temp_directory_path() / ("ty_replay_best_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ty::Application::SetPersistentDataPath(dir.string());
    // The session's state is static, so it is cleared after the data path has moved to this test's
    // directory.
    replay::Session::Reset();
    Attempt a = Sample();
    ASSERT_TRUE(replay::Session::OfferBest(a));
    const std::string other = replay::Session::BestFile(7);
    ASSERT_TRUE(replay::Session::OfferBest([&] { Attempt b = Sample(); b.level = 7; return b; }()));

    // Slower with the same lives: not kept; faster: kept.
    Attempt slower = a;
    slower.seconds = 20.0f;
    EXPECT_FALSE(replay::Session::OfferBest(slower));
    // Lives are compared before time: 20 s without a lost life replaces 12.5 s with one.
    Attempt fewerLives = slower;
    fewerLives.livesLost = 0;
    EXPECT_TRUE(replay::Session::OfferBest(fewerLives));
    EXPECT_EQ(replay::Session::LoadBest(4)->seconds, 20.0f);

    std::string bytes = replay::EncodeAttempt(a);
    // Cuts into the 8-byte checksum, so the content before it is whole and still the file must not
    // be used.
    bytes.resize(bytes.size() - 5);
    std::ofstream(replay::Session::BestFile(4), std::ios::binary | std::ios::trunc) << bytes;
    ty::Log::ClearCapture();
    // Loading twice checks that the warning is not repeated each time the level's best is asked
    // for.
    EXPECT_FALSE(replay::Session::LoadBest(4));
    EXPECT_FALSE(replay::Session::LoadBest(4));
    int warnings = 0;
    for (const auto& l : ty::Log::Captured())
        if (l.text.find("is not used: truncated") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    // Kept aside byte for byte.
    int kept = 0;
    // The file name counts levels from 1, so level 4 is level-05.
    for (const auto& e : std::filesystem::directory_iterator(dir / "replays"))
        if (e.path().filename().string().starts_with("level-05.tyreplay.corrupt-")) {
            ++kept;
            EXPECT_EQ(std::filesystem::file_size(e.path()), bytes.size());
        }
    EXPECT_EQ(kept, 1);
    // This attempt took as long as the last best but lost one life more, so it would have been
    // turned down if that best still counted.
    EXPECT_TRUE(replay::Session::OfferBest(slower));  // any win beats a file that cannot be used
    EXPECT_EQ(replay::Session::LoadBest(4)->seconds, 20.0f);
    EXPECT_TRUE(replay::Session::LoadBest(7)) << "the other level's file was touched";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tytest
