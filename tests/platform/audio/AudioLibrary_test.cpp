// The synthesised clips: every built-in name gives an audible clip of its own, and the truck's
// reversing beep is a one-second loop that sounds in its first half and is silent in its second.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/AudioLibrary.h"

namespace tytest {
namespace {

float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float m = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::fabs(s[i]));
    return m;
}

TEST(AudioLibrary, EveryBuiltInClipIsAudibleAndBounded) {
    for (const std::string& name : ty::AudioLibrary::BuiltInNames()) {
        SCOPED_TRACE(name);
        ty::AudioClipPtr clip = ty::AudioLibrary::Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        const float peak = Peak(clip->samples(), 0, clip->samples().size());
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
    }
}

TEST(AudioLibrary, TheReverseBeepBeepsHalfASecondEverySecond) {
    const ty::AudioClipPtr beep = ty::AudioLibrary::Get("reverse_beep");
    const auto rate = static_cast<size_t>(beep->frequency());
    EXPECT_NEAR(beep->length(), 1.0f, 1e-3f);
    EXPECT_GT(Peak(beep->samples(), rate / 10, rate * 4 / 10), 0.3f);
    EXPECT_EQ(Peak(beep->samples(), rate * 55 / 100, rate), 0.0f);
    // The air hiss dies away: its last tenth is far quieter than its start.
    const ty::AudioClipPtr hiss = ty::AudioLibrary::Get("air_hiss");
    const size_t n = hiss->samples().size();
    EXPECT_LT(Peak(hiss->samples(), n * 9 / 10, n), 0.2f * Peak(hiss->samples(), 0, n / 5));
}

}  // namespace
}  // namespace tytest
