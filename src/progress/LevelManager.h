#pragma once
// The level-selection screen: one button per level, open up to "UnlockedLevels", and the start
// of a level (record it, show the loading screen, wait 3 s, load the level scene with a bar).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace ty {
class Button;
class GameObject;
class Slider;
template <class T>
class ClassBuilder;
}

class LevelManager : public ty::Component {
public:
    static inline ty::Ref<LevelManager> instance;

    // Button i selects level i; its first child is what the lock rule hides.
    std::vector<ty::Ref<ty::Button>> LevelButtons;
    // The main menu's loading screen, lent to level selection.
    ty::Ref<ty::GameObject> loadingPanel;
    ty::Ref<ty::Slider> loadingSlider;

    void Start() override;
    void OnDestroy() override;

    void UpdateLeveLocks();
    void SelectLevel(int index);

private:
    friend class ty::ClassBuilder<LevelManager>;
    ty::Routine Wait();
    ty::Routine LoadScene(int a);
    void ApplyLockRule(bool reshowOpened);
    // A level has been chosen and its load is on its way; further choices are ignored.
    bool loadPending = false;
    int unlocksListener_ = 0;
};
