/*
 * Polls a scene load once a frame and rescales its progress, so a reported 0.45 hands the bar 0.5.
 */
#include "platform/ui/LoadingBar.h"

#include <algorithm>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/ui/Slider.h"

namespace ty {

Routine LoadSceneShowingProgress(int buildIndex, Ref<Slider> bar) {
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(buildIndex);
    while (!op->isDone()) {
        bar->SetValue(std::clamp(op->progress() / 0.9f, 0.0f, 1.0f));
        co_await NextFrame();
    }
}

}  // namespace ty
