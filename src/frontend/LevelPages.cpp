/*
 * Splits the levels into pages and shows one page at a time. Group computes the page layout from
 * the settings, PageOf finds the page for a level, and Show switches the page objects and updates
 * the labels and arrows. OnEnable and both arrow operations go through Show, which keeps current_
 * in range. Show needs layout to have an entry for each object in pages.
 */
#include "frontend/LevelPages.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/PrefKeys.h"

std::string LevelPages::TitleOf(content::LevelSetting s) {
    switch (s) {
        case content::LevelSetting::Yard: return "TRAINING YARD";
        case content::LevelSetting::Port: return "CONTAINER PORT";
        case content::LevelSetting::City: return "CITY STREETS";
        case content::LevelSetting::Night: return "NIGHT DEPOT";
    }
    // Reached only by a value outside the four cases.
    return "";
}

// With twelve per page, 14 yard levels followed by 3 port levels give three pages: first 0 with
// 12, first 12 with 2, first 14 with 3. Only neighbours are compared, so a setting that comes back
// later starts a new page.
std::vector<LevelPages::Page> LevelPages::Group(const std::vector<content::LevelSetting>& settings, int perPage) {
    std::vector<Page> out;
    // With a limit of 0 the test for a full page would never match, since a page's count is
    // already 1 when it is next compared.
    perPage = std::max(1, perPage);
    for (int i = 0; i < static_cast<int>(settings.size()); ++i) {
        const bool sameSetting = i > 0 && settings[i] == settings[i - 1];
        if (out.empty() || !sameSetting || out.back().count == perPage)
            out.push_back({TitleOf(settings[i]), i, 0});
        ++out.back().count;
    }
    return out;
}

// Relies on pages being in level order without gaps, so the first page ending beyond the index is
// the right one. A negative index gives page 0, and so does an empty layout.
int LevelPages::PageOf(int index) const {
    for (int p = 0; p < static_cast<int>(layout.size()); ++p)
        if (index < layout[p].first + layout[p].count) return p;
    return std::max(0, static_cast<int>(layout.size()) - 1);
}

void LevelPages::OnEnable() { Show(PageOf(std::max(0, keys::Read(keys::kUnlockedLevels)))); }

void LevelPages::Show(int page) {
    if (pages.empty()) return;
    // The clamp lets Next and Previous pass current_ plus or minus one without checks of their
    // own.
    current_ = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
    for (int p = 0; p < static_cast<int>(pages.size()); ++p)
        if (ty::GameObject* go = pages[p].TryGet()) go->SetActive(p == current_);
    if (ty::Text* t = title.TryGet()) t->text = layout[current_].title;
    if (ty::Text* c = counter.TryGet())
        c->text = std::to_string(current_ + 1) + " / " + std::to_string(pages.size());
    if (ty::Button* b = previous.TryGet()) b->SetInteractable(current_ > 0);
    if (ty::Button* b = next.TryGet()) b->SetInteractable(current_ + 1 < static_cast<int>(pages.size()));
}

void LevelPages::Next() { Show(current_ + 1); }
void LevelPages::Previous() { Show(current_ - 1); }

TY_REFLECT(LevelPages) {
    r.Op("Next", &LevelPages::Next);
    r.Op("Previous", &LevelPages::Previous);
    r.Field("pages", &LevelPages::pages);
    r.Field("previous", &LevelPages::previous);
    r.Field("next", &LevelPages::next);
}
