// Measuring text gives the advance that laying it out gives, bit for bit, at every size (fitted
// text measures at sizes it never draws, without baking an atlas for them), including kerning,
// sizes past the largest bake and glyphs the font lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Font.h"

namespace tytest {
namespace {

TEST(Font, MeasuredWidthIsTheLaidOutAdvance) {
    const char* texts[] = {"", "Level 12", "AVAW To Ty", "Ærø façade – 1 000 €", "漢字?", " spaced  out "};
    const float sizes[] = {7.3f, 12.0f, 23.5f, 40.0f, 64.0f, 200.0f};
    for (ty::Font* font : {&ty::Font::Default(), &ty::Font::Bold()}) {
        ASSERT_TRUE(font->ok());
        for (const char* text : texts)
            for (float px : sizes) {
                std::vector<ty::Font::Glyph> glyphs;
                const float laidOut = font->LayoutLine(text, px, glyphs);
                EXPECT_EQ(font->MeasureWidth(text, px), laidOut) << '"' << text << "\" at " << px << " px";
            }
    }
    EXPECT_GT(ty::Font::Default().MeasureWidth("AVAW", 20.0f), 0.0f);
}

}  // namespace
}  // namespace tytest
