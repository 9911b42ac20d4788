// The level selection's pages: grouping by setting and the screen opening on the newest level.
#include "frontend/LevelPages.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/MenuSceneFixture.h"

namespace tytest {
namespace {

using content::LevelSetting;

// Checks the grouping by itself, without a scene: a page ends when the setting changes or when it
// holds twelve, so thirteen yard levels give {0, 12} and {12, 1}.
TEST(LevelPagesGroup, OnePagePerSettingOfAtMostTwelve) {
    struct Case {
        const char* what;
        std::vector<LevelSetting> settings;
        std::vector<std::pair<int, int>> pages;  // first, count
    };
    auto run = [](LevelSetting s, int n) { return std::vector<LevelSetting>(n, s); };
    auto join = [](std::vector<std::vector<LevelSetting>> parts) {
        std::vector<LevelSetting> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<Case> cases = {
        {"four settings of twelve",
         join({run(LevelSetting::Yard, 12), run(LevelSetting::Port, 12), run(LevelSetting::City, 12),
               run(LevelSetting::Night, 12)}),
         {{0, 12}, {12, 12}, {24, 12}, {36, 12}}},
        {"a long setting spills onto a second page", run(LevelSetting::Yard, 13), {{0, 12}, {12, 1}}},
        {"a setting change starts a page", join({run(LevelSetting::Yard, 3), run(LevelSetting::City, 2)}),
         {{0, 3}, {3, 2}}},
        {"no levels, no pages", {}, {}},
    };
    for (const Case& c : cases) {
        const auto pages = LevelPages::Group(c.settings);
        // Stops here on a wrong count, since the loop below indexes the expected pages with the
        // same i.
        ASSERT_EQ(pages.size(), c.pages.size()) << c.what;
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].first, c.pages[i].first) << c.what << " page " << i;
            EXPECT_EQ(pages[i].count, c.pages[i].second) << c.what << " page " << i;
            // The title follows from the setting of the page's first level, which speaks for the
            // whole page as settings do not mix on one.
            EXPECT_EQ(pages[i].title, LevelPages::TitleOf(c.settings[pages[i].first])) << c.what;
        }
    }
}

class LevelPagesTest : public MenuSceneTest {
protected:
    LevelPages& pages() { return *menu().levelSelectionPanel->GetComponent<LevelPages>(); }
    // The frame after activation lets the panel choose its page and lay out its buttons before a
    // test reads them.
    void OpenSelection() {
        menu().levelSelectionPanel->SetActive(true);
        Step();
    }
};

TEST_F(LevelPagesTest, EveryLevelHasAButtonOnExactlyOnePageAndTheArrowsStopAtTheEnds) {
    OpenSelection();
    LevelPages& p = pages();
    // With fewer than two pages the next arrow would have nowhere to go and the checks below would
    // mean nothing.
    ASSERT_GE(p.pages.size(), 2u);
    EXPECT_EQ(p.current(), 0);  // a fresh player sees the first page
    EXPECT_FALSE(p.previous->interactable());
    EXPECT_TRUE(p.next->interactable());
    int buttons = 0;
    for (size_t k = 0; k < p.layout.size(); ++k) {
        EXPECT_LE(p.layout[k].count, LevelPages::kPerPage);
        buttons += p.layout[k].count;
    }
    // The counts must add up to the number of buttons, which catches levels left out or counted
    // twice.
    EXPECT_EQ(buttons, static_cast<int>(levels().LevelButtons.size()));

    // Turning the pages by the arrows shows each page's own buttons, and only those.
    for (size_t k = 0; k < p.pages.size(); ++k) {
        // The counter is one-based while k is zero-based, so the first page reads "1 / n".
        EXPECT_EQ(p.counter->text, std::to_string(k + 1) + " / " + std::to_string(p.pages.size()));
        for (size_t i = 0; i < levels().LevelButtons.size(); ++i)
            EXPECT_EQ(levels().LevelButtons[i]->gameObject().activeInHierarchy(), p.PageOf(static_cast<int>(i)) == static_cast<int>(k))
                << "level " << i << " on page " << k;
        // No tap on the last page, so the loop ends there and the checks after it see the far end.
        // One step back then gives the last index less one.
        if (k + 1 < p.pages.size()) Tap(p.next->gameObject());
    }
    EXPECT_FALSE(p.next->interactable());
    Tap(p.previous->gameObject());
    EXPECT_EQ(p.current(), static_cast<int>(p.pages.size()) - 2);
}

// The stored value is the newest level's zero-based index, so 12 opens thirteen levels. That is
// the first one beyond a full page of twelve, hence page 1.
class ThirteenLevelsOpen : public LevelPagesTest {
    void Seed(ty::PrefStore& s) override { s.SetInt("UnlockedLevels", 12); }
};

TEST_F(ThirteenLevelsOpen, TheScreenOpensOnThePageOfTheNewestLevelWhichCanBeTapped) {
    OpenSelection();
    EXPECT_EQ(pages().current(), pages().PageOf(12));
    EXPECT_EQ(pages().current(), 1);
    // The button must be on the shown page to be tapped, and the tap stores the same zero-based
    // index.
    Tap(levels().LevelButtons[12]->gameObject());
    EXPECT_EQ(ty::PlayerPrefs::GetInt("currentlevel"), 12);
}

}  // namespace
}  // namespace tytest
