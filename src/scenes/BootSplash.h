#pragma once
// The boot scene's splash: shows the game's name for a moment while the kept services start,
// then loads the menu, or goes straight into a level when the build asks for one.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty {
class Image;
template <class T>
class ClassBuilder;
}  // namespace ty

class BootSplash : public ty::Component {
public:
    static inline ty::Ref<BootSplash> Instance;

    // Seconds the splash stays before the menu starts loading.
    float splashSeconds = 1.2f;
    // Level to enter directly (build setting "start_level"); -1 loads the menu.
    int startLevel = -1;
    // Filled bar: the splash time, then the menu load.
    ty::Ref<ty::Image> progressBar;

    void Awake() override;
    void Start() override;

private:
    friend class ty::ClassBuilder<BootSplash>;
    ty::Routine Boot();
};
