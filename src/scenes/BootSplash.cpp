/*
 * Runs the splash as one coroutine started from Start: it fills the bar over the splash time, then
 * either enters a level directly or loads the menu while the bar follows that load.
 */
#include "scenes/BootSplash.h"

#include <algorithm>

#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "scenes/SceneIndex.h"
#include "scenes/LevelEntry.h"

namespace {
// Share of the bar that the splash time fills; the menu load fills the rest.
constexpr float kSplashShare = 0.6f;
}  // namespace

void BootSplash::Awake() { Instance = this; }

void BootSplash::Start() {
    ty::Log::Info("Truckyard: starting");
    StartRoutine(Boot(), "Boot");
}

ty::Routine BootSplash::Boot() {
    const float start = ty::Time::time();
    while (ty::Time::time() - start < splashSeconds) {
        // Checked every frame, so the boot goes on without a bar. Halfway through the splash it
        // shows 0.6 * 0.5 = 0.3.
        if (progressBar)
            progressBar->SetFillAmount(kSplashShare * std::clamp((ty::Time::time() - start) / splashSeconds, 0.0f, 1.0f));
        co_await ty::NextFrame();
    }
    // Level 0 is a valid target; only a negative value leads to the menu.
    if (startLevel >= 0) {
        ty::Log::Info("Truckyard: entering level " + std::to_string(startLevel) + " directly");
        scenes::EnterLevelDirectly(startLevel);
        co_return;
    }
    auto op = ty::SceneManager::LoadSceneAsync(scenes::kMenuSceneIndex);
    while (!op->isDone()) {
        // A load progress of 0.45 gives 0.6 + 0.4 * 0.5 = 0.8. From 0.9 on the bar is full, while
        // the loop still waits for isDone.
        if (progressBar)
            progressBar->SetFillAmount(kSplashShare + (1.0f - kSplashShare) * std::clamp(op->progress() / 0.9f, 0.0f, 1.0f));
        co_await ty::NextFrame();
    }
}

TY_REFLECT(BootSplash) {
    r.Instance(&BootSplash::Instance);
    r.Field("splashSeconds", &BootSplash::splashSeconds);
    r.Field("startLevel", &BootSplash::startLevel);
    r.Field("progressBar", &BootSplash::progressBar);
}
