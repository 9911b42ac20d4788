#include "platform/window/Window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <glad/gl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "platform/core/Log.h"
#include "platform/window/WindowPlacement.h"

namespace ty {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kWindowIsCanvas = true;  // its size is the page's layout, not a choice of ours
#else
constexpr bool kWindowIsCanvas = false;
#endif

// Unset or empty gives the fallback. Just "0" and "false" switch off; other text, even "no" or
// "FALSE", counts as on.
bool EnvFlag(const char* name, bool fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0;
}

GLADapiproc GetProc(const char* name) {
    return reinterpret_cast<GLADapiproc>(SDL_GL_GetProcAddress(name));
}

// The display a remembered position lies on, else the first.
int DisplayAt(const WindowConfig& config) {
    if (!config.hasPosition) return 0;
    // Tests a point slightly inside the window's corner, so a window a little over the edge still
    // matches: −8, −8 becomes 24, 8, which lies on a display starting at 0, 0.
    const SDL_Point p{config.x + 32, config.y + 16};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&p, &b)) return i;
    }
    return 0;
}
}  // namespace

bool IsStandInVideoDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

bool VideoDriverAskedFor(const char* driver, const char* requested) {
    if (!driver || !requested) return false;
    // SDL takes a comma-separated list of names, in any case.
    std::string list(requested);
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

Window::Window() = default;
Window::~Window() { Close(); }

bool Window::Open(const WindowConfig& config, std::string& error) {
    Close();
    noRealDisplay_ = false;
    // The name the desktop shows for us (the screensaver inhibition, the sound mixer), else
    // SDL's "My SDL application".
    SDL_SetHint(SDL_HINT_APP_NAME, config.title.c_str());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        ownsVideo_ = true;
    }
    // With the display unreachable SDL falls back to a driver that draws where nobody sees it:
    // the game would run hidden at full speed. Only a run that asked for one gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsStandInVideoDriver(driver) && !VideoDriverAskedFor(driver, std::getenv("SDL_VIDEODRIVER"))) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        error = std::string("no display could be reached") +
                (display && *display ? std::string(" (DISPLAY=") + display + ")"
                 : wayland && *wayland ? std::string(" (WAYLAND_DISPLAY=") + wayland + ")"
                                       : std::string()) +
                "; SDL's " + driver + " video driver would show nothing";
        noRealDisplay_ = true;
        Close();
        return false;
    }
    gles_ = EnvFlag("TY_GLES", config.gles);
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (const char* ms = std::getenv("TY_MSAA"); ms && std::atoi(ms) > 1) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::atoi(ms));
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    const int display = DisplayAt(config);
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0) dpi = 0.0f;
    displayScale_ = DisplayScaleOf(dpi, std::getenv("GDK_SCALE"));
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(display, &usable);
    ScreenRect place = FitWindow(config, displayScale_, {usable.x, usable.y, usable.w, usable.h});
#ifdef __EMSCRIPTEN__
    // In a page the window is the canvas, as large as the page lays it out (SDL follows it after).
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS && cssW >= 1 && cssH >= 1) {
        place.w = static_cast<int>(cssW);
        place.h = static_cast<int>(cssH);
    }
#endif
    const int x = place.centred ? int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)) : place.x;
    const int y = place.centred ? int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)) : place.y;
    SDL_Window* w = SDL_CreateWindow(config.title.c_str(), x, y, place.w, place.h, flags);
    if (!w) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        Close();
        return false;
    }
    window_ = w;
    // Where the compositor scales by itself (Wayland, macOS), the drawable is larger than the
    // window, and the size in window units needs no scaling of ours.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (ww > 0 && dw > ww) {
        if (config.scaleToDisplay && place.w != config.width && !kWindowIsCanvas)
            SDL_SetWindowSize(w, config.width, config.height);
        displayScale_ = static_cast<float>(dw) / static_cast<float>(ww);
    }
    // Opened fullscreen, the window comes back to the place it was given.
    windowed_ = WindowState{place.w, place.h, !place.centred, place.x, place.y, false};
    NoteWindowedGeometry();
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = std::string("cannot create an ") + (gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                " context: " + SDL_GetError();
        Close();
        return false;
    }
    context_ = ctx;
    const int loaded = gles_ ? gladLoadGLES2(GetProc) : gladLoadGL(GetProc);
    if (!loaded) {
        error = "cannot load the OpenGL functions";
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(EnvFlag("TY_VSYNC", config.vsync) ? 1 : 0);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glVersion_ = std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
    char scale[16];
    std::snprintf(scale, sizeof scale, "%g", displayScale_);
    Log::Info("window: " + std::to_string(width()) + "x" + std::to_string(height()) +
              (isFullscreen() ? " fullscreen" : "") + ", display scale " + scale + ", " + glVersion_);
    return true;
}

void Window::Hide() {
    // Not a fullscreen window: a window manager may drop the frame of a fullscreen window as it
    // is unmapped while SDL still asks about it (openbox: BadWindow, which ends the program).
    // It goes when it is destroyed instead.
    if (!window_ || isFullscreen()) return;
    SDL_HideWindow(static_cast<SDL_Window*>(window_));
    SDL_PumpEvents();  // hands the unmap to the display server now
}

// Runs in reverse order of creation, because the context belongs to the window and both need the
// video subsystem. Clearing each handle makes a second call harmless, which Open's failure paths
// and the destructor rely on.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

// Asks SDL on each call, so a resize shows at once; 0 while closed.
int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

bool Window::isFullscreen() const {
    return window_ &&
           (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool on) {
    // Must come before the switch: once the window is fullscreen, NoteWindowedGeometry records
    // nothing.
    if (on) NoteWindowedGeometry();
    if (window_)
        SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_),
                                on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::NoteWindowedGeometry() {
    if (!window_ || isFullscreen()) return;
    auto* w = static_cast<SDL_Window*>(window_);
    // Maximised is the desktop's layout, not a size to come back to.
    if (SDL_GetWindowFlags(w) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(w, &windowed_.width, &windowed_.height);
    int x = 0, y = 0, top = -1, left = -1;
    SDL_GetWindowPosition(w, &x, &y);
    if (SDL_GetWindowBordersSize(w, &top, &left, nullptr, nullptr) != 0) top = left = -1;
    const WindowState frame = FramePosition(x, y, top, left);
    windowed_.x = frame.x;
    windowed_.y = frame.y;
    windowed_.hasPosition = true;
}

WindowState Window::state() const {
    WindowState s = windowed_;
    // The stored geometry never tracks fullscreen, so the live flag is filled in here.
    s.fullscreen = isFullscreen();
    return s;
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace ty
