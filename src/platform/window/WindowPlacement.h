#pragma once
// Where and how big the first window opens: the command line's request wins over the state
// remembered from the last run, which wins over the build defaults; a size from the defaults is
// scaled by the display's scale (HiDPI), and every size is fitted onto the display.
#include <string>

#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace ty {

// From the command line: 0 sizes when not given.
struct WindowRequest {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

// Loads the remembered state from `stateFile` (a damaged file is logged as a warning and
// ignored) and settles `config` (which holds the defaults on entry).
void ChooseWindowConfig(WindowConfig& config, const std::string& stateFile, const WindowRequest& request);
void ChooseWindowConfig(WindowConfig& config, const WindowState* remembered, const WindowRequest& request);

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool centred = false;  // x and y are the centre position on the usable area
};
// The window's rectangle on a display whose usable area is `usable` at `scale` (1 = 96 dpi).
// A size from the defaults (config.scaleToDisplay) is scaled; it and a remembered one are made
// no larger than the usable area; a size asked for is kept. The remembered position is kept
// only when the whole window lies on the usable area there; else centred (a window larger than
// the area starts at its top-left corner).
ScreenRect FitWindow(const WindowConfig& config, float scale, const ScreenRect& usable);

// The position to remember: the frame's top-left corner, title bar included. Window managers
// place a new window's frame where it is asked to go, while SDL reports where the client area
// is; remembering that would move the window by the borders at every start. Unknown borders
// (negative) count as none.
WindowState FramePosition(int clientX, int clientY, int borderTop, int borderLeft);

// The display's scale from its horizontal dpi (0 when unknown) or GDK_SCALE's text (may be null),
// in quarter steps (rounded down) from 1 to 4.
float DisplayScaleOf(float dpi, const char* gdkScale);

}  // namespace ty
