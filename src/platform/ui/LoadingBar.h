#pragma once
// A scene load shown on a slider: the bar follows the load's progress, full when the new scene
// activates (a load reports at most 0.9 until then). A timed routine; await it from another.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ty {

class Slider;

Routine LoadSceneShowingProgress(int buildIndex, Ref<Slider> bar);

}  // namespace ty
