#pragma once
// Pumps SDL events each frame into ty::Input: the mouse as finger 0, real touches by finger,
// keys by SDL key name, game controllers (opened as they are plugged in) as axes and buttons,
// the accelerometer when SDL has a sensor, the drawable size as the screen size (y flipped so
// the origin is bottom left). Also: F11 toggles fullscreen, F12 saves a screenshot (see
// ScreenshotFile.h), focus changes go to AppFocus, a window close request asks the engine to
// quit, URLs open through SDL_OpenURL, and the window's placement is saved to `stateFile` (when
// given) as the module goes. SDL reads extra controller mappings from SDL_GAMECONTROLLERCONFIG
// when the module starts the controller subsystem.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/window/Window.h"

namespace ty {

class WindowModule : public EngineModule {
public:
    // `window` must outlive the module.
    explicit WindowModule(Window& window, std::string stateFile = "");
    ~WindowModule() override;
    const char* ModuleName() const override { return "window"; }
    void PollInput() override;

    // Handles one SDL_Event (passed as void*); PollInput calls it for each pending event.
    void HandleEvent(const void* sdlEvent);
    int openControllers() const;
    // The fullscreen state to save at the end unless the player toggles it (F11): the one
    // remembered before a command line asked for another. Unset: the window's own state is saved.
    void KeepSavedFullscreen(bool fullscreen) { keepFullscreen_ = fullscreen; }

    // Writes a picture of the next drawn frame to a file (the renderer's job, handed in by the
    // program); F12 calls it with a name made from the time.
    std::function<void(const std::string& file)> screenshot;

private:
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    void PushScreenSize();
    void TakeScreenshot();
    Window& window_;
    std::string stateFile_;
    std::optional<bool> keepFullscreen_;
    bool fullscreenChanged_ = false;
    struct Impl;
    Impl* impl_;
};

}  // namespace ty
