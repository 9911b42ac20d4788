#pragma once
// The SDL window with its GL context. OpenGL 3.3 core by default; an OpenGL ES 3.0 context when
// WindowConfig::gles is set or the environment variable TY_GLES=1 (the phone path, also tested on
// desktop Mesa). SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen) gives a real context
// with no display, when asked for by name.
#include <string>

#include "platform/window/WindowState.h"

namespace ty {

struct WindowConfig {
    std::string title = "Truckyard";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    // What `fullscreen` was before the command line's request (ChooseWindowConfig sets it): the
    // state later starts keep unless the player changes it.
    bool fullscreenWithoutRequest = false;
#ifdef __EMSCRIPTEN__
    bool gles = true;    // WebGL2 is OpenGL ES 3.0
#else
    bool gles = false;   // TY_GLES=1 in the environment also selects it
#endif
    bool vsync = true;   // TY_VSYNC=0 turns it off (benchmarks)
    bool hidden = false;
    bool hasPosition = false;     // else centred
    int x = 0;
    int y = 0;
    // The size is in 96-dpi units and grows with the display's scale (a size that was not
    // asked for or remembered).
    bool scaleToDisplay = false;
};

// SDL's drivers that open no visible window: "offscreen", "dummy" (and "evdev", input only).
bool IsStandInVideoDriver(const char* driver);
// Whether `requested` (SDL_VIDEODRIVER's text: names separated by commas) names `driver`.
bool VideoDriverAskedFor(const char* driver, const char* requested);

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Initialises SDL video, creates the window and context and loads GL. False with `error`;
    // also when SDL could only start a driver that shows nothing (offscreen, dummy) and
    // SDL_VIDEODRIVER did not ask for it: noRealDisplay() tells that case.
    bool Open(const WindowConfig& config, std::string& error);
    bool noRealDisplay() const { return noRealDisplay_; }
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Drawable size in pixels.
    int width() const;
    int height() const;
    bool isGles() const { return gles_; }
    bool isFullscreen() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!isFullscreen()); }
    void SetTitle(const std::string& title);
    // Display scale at opening (1 = 96 dpi; the drawable-to-window ratio where the compositor
    // scales).
    float displayScale() const { return displayScale_; }
    // Size, position and fullscreen to remember; the windowed geometry also while fullscreen.
    WindowState state() const;
    // Records the windowed geometry (the window module calls it on moves and resizes).
    void NoteWindowedGeometry();
    // Takes the window off the screen at once (quitting: the player sees it close before the
    // save and the teardown of sound and scenes).
    void Hide();
    void SwapBuffers();
    // "OpenGL ES 3.2 Mesa ..." and the like.
    const std::string& glVersion() const { return glVersion_; }
    // SDL_Window* and SDL_GLContext, for the backends.
    void* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool ownsVideo_ = false;
    bool noRealDisplay_ = false;
    float displayScale_ = 1.0f;
    WindowState windowed_;
    std::string glVersion_;
};

}  // namespace ty
