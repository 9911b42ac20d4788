#include "platform/window/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"

namespace ty {

void ChooseWindowConfig(WindowConfig& config, const std::string& stateFile, const WindowRequest& request) {
    WindowState remembered;
    std::string warning;
    const bool have = LoadWindowState(stateFile, remembered, warning);
    if (!warning.empty()) Log::Warning(warning);
    // A null pointer stands for "nothing remembered", so the other overload leaves the defaults in
    // place.
    ChooseWindowConfig(config, have ? &remembered : nullptr, request);
}

void ChooseWindowConfig(WindowConfig& config, const WindowState* remembered, const WindowRequest& request) {
    config.scaleToDisplay = true;
    if (remembered) {
        config.width = remembered->width;
        config.height = remembered->height;
        config.hasPosition = remembered->hasPosition;
        config.x = remembered->x;
        config.y = remembered->y;
        config.fullscreen = remembered->fullscreen;
        config.scaleToDisplay = false;
    }
    config.fullscreenWithoutRequest = config.fullscreen;
    if (request.width > 0 && request.height > 0) {
        config.width = request.width;
        config.height = request.height;
        config.scaleToDisplay = false;
        // An asked-for size means a window of that size.
        config.fullscreen = false;
    }
    if (request.fullscreen) config.fullscreen = true;
}

ScreenRect FitWindow(const WindowConfig& config, float scale, const ScreenRect& usable) {
    const float s = config.scaleToDisplay ? std::max(scale, 1.0f) : 1.0f;
    ScreenRect r;
    r.w = static_cast<int>(std::lround(config.width * s));
    r.h = static_cast<int>(std::lround(config.height * s));
    if (usable.w > 0 && usable.h > 0 && (config.scaleToDisplay || config.hasPosition)) {
        r.w = std::min(r.w, usable.w);
        r.h = std::min(r.h, usable.h);
    }
    // The whole window must land on the display (a monitor may have gone, the size may have been
    // asked for anew); else it is centred there. One larger than the display starts at its
    // top-left corner, so the title bar stays within reach.
    const bool onScreen = config.hasPosition && usable.w > 0 && config.x >= usable.x && config.y >= usable.y &&
                          config.x + r.w <= usable.x + usable.w && config.y + r.h <= usable.y + usable.h;
    if (onScreen) {
        r.x = config.x;
        r.y = config.y;
    } else if (usable.w > 0 && (r.w > usable.w || r.h > usable.h)) {
        r.x = usable.x + std::max(0, (usable.w - r.w) / 2);
        r.y = usable.y + std::max(0, (usable.h - r.h) / 2);
    } else {
        r.x = usable.x + (usable.w - r.w) / 2;
        r.y = usable.y + (usable.h - r.h) / 2;
        r.centred = true;
    }
    return r;
}

WindowState FramePosition(int clientX, int clientY, int borderTop, int borderLeft) {
    WindowState s;
    s.hasPosition = true;
    s.x = clientX - std::max(borderLeft, 0);
    s.y = clientY - std::max(borderTop, 0);
    return s;
}

float DisplayScaleOf(float dpi, const char* gdkScale) {
    float s = 1.0f;
    if (dpi > 0.0f) s = dpi / 96.0f;
    else if (gdkScale && *gdkScale) s = static_cast<float>(std::atof(gdkScale));
    // Written as a negation so that NaN is caught too, along with the 0 that atof gives for text
    // that is no number.
    if (!(s > 0.0f)) s = 1.0f;
    // Down to a quarter step: a desktop monitor of 110 dpi is not a HiDPI screen.
    s = std::floor(s * 4.0f + 1e-3f) / 4.0f;
    return std::clamp(s, 1.0f, 4.0f);
}

}  // namespace ty
