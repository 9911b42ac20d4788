#pragma once
// The level selection's pages: one per setting, at most twelve levels on each. Only the page on
// show is active; every level button stays in `LevelManager.LevelButtons`, so the lock rule and
// the buttons' behaviour do not know about pages. The screen opens on the page of the newest
// unlocked level.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "content/LevelSetting.h"

namespace ty {
class Button;
class GameObject;
class Text;
}  // namespace ty

class LevelPages : public ty::Component {
public:
    static constexpr int kPerPage = 12;

    struct Page {
        std::string title;  // "TRAINING YARD", ...
        int first = 0;      // level index of the page's first button
        int count = 0;
    };
    // Consecutive levels of one setting share pages of up to `perPage`.
    static std::vector<Page> Group(const std::vector<content::LevelSetting>& settings, int perPage = kPerPage);
    static std::string TitleOf(content::LevelSetting s);

    std::vector<Page> layout;
    std::vector<ty::Ref<ty::GameObject>> pages;  // one object per entry of `layout`
    ty::Ref<ty::Text> title;                     // the page's setting
    ty::Ref<ty::Text> counter;                   // "2 / 4"
    ty::Ref<ty::Button> previous;
    ty::Ref<ty::Button> next;

    void OnEnable() override;
    void Show(int page);
    void Next();
    void Previous();
    int current() const { return current_; }
    // The page that holds level `index` (the last page for an index past the end).
    int PageOf(int index) const;

private:
    int current_ = 0;
};
