// The quality chooser: steps down while the first measured frames run over the budget, settles
// where they hold, and never goes below low.
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/RenderQuality.h"

using ty::QualityChooser;
using ty::RenderQuality;

namespace {

// Feeds one measuring round (the settling frames and the measured ones) of `ms` each.
bool Round(QualityChooser& c, double ms) {
    bool told = false;
    for (int i = 0; i < QualityChooser::kSettleFrames + QualityChooser::kMeasuredFrames; ++i) told = c.Note(ms) || told;
    return told;
}

}  // namespace

TEST(QualityChooser, StepsDownOneLevelARoundUntilTheFramesHold) {
    struct Case {
        RenderQuality start;
        std::vector<double> rounds;  // each round's frame time
        RenderQuality settled;
    };
    const Case cases[] = {
        {RenderQuality::High, {5.0}, RenderQuality::High},
        {RenderQuality::Medium, {8.3}, RenderQuality::Medium},  // at the budget holds
        {RenderQuality::High, {20.0, 6.0}, RenderQuality::Medium},
        {RenderQuality::Medium, {20.0, 20.0}, RenderQuality::Low},  // low is as far as it goes
        {RenderQuality::High, {8.4, 8.4, 8.4}, RenderQuality::Low},  // just over the budget
    };
    for (const Case& k : cases) {
        QualityChooser c(k.start, 1000.0 / 120.0);
        for (double ms : k.rounds) {
            EXPECT_FALSE(c.settled());
            EXPECT_TRUE(Round(c, ms));
        }
        EXPECT_TRUE(c.settled());
        EXPECT_EQ(c.quality(), k.settled);
        EXPECT_FALSE(Round(c, 50.0)) << "a settled level stays";
        EXPECT_EQ(c.quality(), k.settled);
    }
}

TEST(QualityChooser, LoadHitchesInTheSettlingFramesAndSingleSpikesDoNotCount) {
    QualityChooser c(RenderQuality::High, 1000.0 / 120.0);
    for (int i = 0; i < QualityChooser::kSettleFrames; ++i) c.Note(400.0);
    for (int i = 0; i < QualityChooser::kMeasuredFrames; ++i) c.Note(i % 10 == 0 ? 90.0 : 5.0);
    EXPECT_TRUE(c.settled());
    EXPECT_EQ(c.quality(), RenderQuality::High);
}

TEST(QualityChooser, NamesReadBackAndUnknownOnesAreRefused) {
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High})
        EXPECT_EQ(ty::ParseQuality(ty::QualityName(q)), q);
    EXPECT_FALSE(ty::ParseQuality("ultra").has_value());
    EXPECT_FALSE(ty::ParseQuality("").has_value());
}
