#pragma once
// The window's placement kept between runs: windowed size and position and whether it was
// fullscreen, as a small JSON file (window.json) in the per-user config directory.
#include <string>

namespace ty {

struct WindowState {
    int width = 0;   // windowed size in window coordinates (also while fullscreen)
    int height = 0;
    bool hasPosition = false;
    int x = 0;  // the frame's top-left corner (title bar included), in screen coordinates
    int y = 0;
    bool fullscreen = false;
};

// window.json in the per-user config directory (UserDirs.h); with a data directory given
// (--data-dir), window.json in it, so such a run touches nothing else.
std::string WindowStateFile(const std::string& dataDir);

// True when the file held a usable state. An absent file gives false with `warning` empty; a
// damaged one (not JSON, wrong types, a size out of range) false with `warning` saying why.
bool LoadWindowState(const std::string& path, WindowState& out, std::string& warning);
// Crash-safe (write, fsync, rename). False with `error`.
bool SaveWindowState(const std::string& path, const WindowState& state, std::string& error);

// "1280x720" → 1280, 720. Sizes from kMinWindowSide to kMaxWindowSide.
constexpr int kMinWindowSide = 160;
constexpr int kMaxWindowSide = 16384;
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace ty
