/*
 * Keeps the level buttons in step with the stored unlock count and starts the chosen level. The
 * lock rule runs at the start and again at each unlock announcement. A selection records the
 * level, shows the loading panel and begins a chain of two routines: a wait, then the load of the
 * scene that follows the active one in build order. The pending flag is not cleared afterwards, so
 * one instance takes one selection.
 */
#include "progress/LevelManager.h"

#include <algorithm>
#include <string>

#include "ads/ADCalling.h"
#include "ads/AdsManager.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Slider.h"
#include "progress/PrefKeys.h"
#include "progress/Progress.h"

void LevelManager::Start() {
    instance = this;
    // On this first pass an open button's first child keeps whatever active state the scene gave
    // it.
    ApplyLockRule(false);
    ty::Ref<LevelManager> self(this);
    // The level buttons of a live selection screen follow every unlock.
    unlocksListener_ = progress::Progress::onUnlocksChanged.AddListener([self](int) {
        if (LevelManager* m = self.TryGet()) m->UpdateLeveLocks();
    });
}

// The event is static and outlives this component, so the listener has to be taken off here.
void LevelManager::OnDestroy() { progress::Progress::onUnlocksChanged.RemoveListener(unlocksListener_); }

void LevelManager::UpdateLeveLocks() { ApplyLockRule(true); }

// Locked buttons lose their first child. A level opened while the screen is up (the rewarded
// unlock) gets it back at once, so an open button never keeps the locked look.
void LevelManager::ApplyLockRule(bool reshowOpened) {
    int unlocked = progress::Progress::Unlocked();
    // A negative count would lock level 1 too: the first level is always open.
    if (unlocked < 0) {
        ty::Log::Warning(std::string("stored \"") + keys::kUnlockedLevels.name + "\" " + std::to_string(unlocked) +
                         " is below 0; using 0");
        unlocked = 0;
    }
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        ty::Button& button = *LevelButtons[i];
        ty::GameObject& firstChild = button.transform().GetChild(0)->gameObject();
        // The count is the highest open index: with 2 stored, buttons 0 to 2 are open and 3
        // onwards are locked.
        if (static_cast<int>(i) > unlocked) {
            button.SetInteractable(false);
            firstChild.SetActive(false);
        } else {
            // The old interactable state tells a newly opened button from one that was open
            // already, so it must be read before the next line sets it.
            if (reshowOpened && !button.interactable()) firstChild.SetActive(true);
            button.SetInteractable(true);
        }
    }
}

void LevelManager::SelectLevel(int index) {
    if (loadPending) {
        ty::Log::Info("level " + std::to_string(index) + " ignored: a level is already loading");
        return;
    }
    loadPending = true;
    ty::Log::Info("loading level " + std::to_string(index));
    progress::Progress::ChooseLevel(index);
    loadingPanel->SetActive(true);
    ADCalling::Instance->LoadingPanel();
    AdsManager::Instance->LogEvent("USER_is_Loading_Level_" + std::to_string(index));
    StartRoutine(Wait(), "Wait");
}

ty::Routine LevelManager::Wait() {
    co_await ty::WaitSeconds(3.0f);
    // The load runs as a routine of its own and is not awaited, so MenuBack is called once it has
    // been started, not once it has ended.
    StartRoutine(LoadScene(ty::SceneManager::GetActiveScene().buildIndex() + 1), "LoadScene");
    ADCalling::Instance->MenuBack();
}

ty::Routine LevelManager::LoadScene(int a) { co_await ty::LoadSceneShowingProgress(a, loadingSlider); }

TY_REFLECT(LevelManager) {
    r.Instance(&LevelManager::instance);
    r.Op("UpdateLeveLocks", &LevelManager::UpdateLeveLocks);
    r.Op("SelectLevel", &LevelManager::SelectLevel);
    r.Field("LevelButtons", &LevelManager::LevelButtons);
    r.Field("loadingPanel", &LevelManager::loadingPanel);
    r.Field("loadingSlider", &LevelManager::loadingSlider);
    r.Field("loadPending", &LevelManager::loadPending);
}
