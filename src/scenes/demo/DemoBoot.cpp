/*
 * Boots the demo: Start leaves the wait and the load to a routine, which logs the progress of
 * scene 1 as it changes.
 */
#include "scenes/demo/DemoBoot.h"

#include <cmath>

#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void DemoBoot::Awake() { Instance = this; }

void DemoBoot::Start() {
    ty::Log::Info("Truckyard demo: booting");
    StartRoutine(LoadYard(), "LoadYard");
}

ty::Routine DemoBoot::LoadYard() {
    co_await ty::WaitSeconds(bootDelay);
    auto op = ty::SceneManager::LoadSceneAsync(1);
    while (!op->isDone()) {
        if (op->progress() != lastProgress) {
            lastProgress = op->progress();
            // Rounded to whole percent: 0.456 is logged as 46%.
            ty::Log::Info("loading yard " + std::to_string(static_cast<int>(std::lround(lastProgress * 100))) + "%");
        }
        // Hands the frame back; without it the loop would spin inside one frame.
        co_await ty::NextFrame();
    }
}

TY_REFLECT(DemoBoot) {
    r.Instance(&DemoBoot::Instance);
    r.Field("bootDelay", &DemoBoot::bootDelay);
    r.Field("lastProgress", &DemoBoot::lastProgress);
}
