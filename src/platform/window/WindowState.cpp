/*
 * Keeps the window's placement as JSON on disk and reads it back, and also parses a size given as
 * text. Loading builds a local state and hands it to the caller only after every check has passed,
 * so a refused or absent file leaves the caller's state as it was. Saving writes what it is given
 * without checks, so the size must lie within the limits for the next load to accept it.
 */
#include "platform/window/WindowState.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/NumberText.h"
#include "platform/storage/CrashSafeFile.h"
#include "platform/core/UserDirs.h"

namespace ty {

namespace {

bool ValidSide(long long v) { return v >= kMinWindowSide && v <= kMaxWindowSide; }

// Positions of a window on any monitor layout stay within this.
constexpr long long kMaxCoordinate = 1 << 20;
// Compared, not negated: the smallest long long has no absolute value.
bool OnScreenCoordinate(long long v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; }

}  // namespace

std::string WindowStateFile(const std::string& dataDir) {
    namespace fs = std::filesystem;
    return (fs::path(dataDir.empty() ? UserConfigDir() : dataDir) / "window.json").string();
}

bool LoadWindowState(const std::string& path, WindowState& out, std::string& warning) {
    warning.clear();
    const auto bad = [&](const std::string& why) {
        warning = "window state " + path + " ignored: " + why;
        return false;
    };
    std::string text, why;
    switch (ReadWholeFile(path, kMaxTextFileBytes, text, why)) {
        case ReadResult::Absent: return false;
        case ReadResult::Ok: break;
        case ReadResult::IoError:
        case ReadResult::TooLarge: return bad(why);
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, tested next,
    // instead of a throw.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return bad("not valid JSON");
    if (!j.is_object()) return bad("not a JSON object");
    // Reads into long long so that the range is checked before narrowing: 4294968576 is refused
    // here, while cut to 32 bits it would pass as 1280. A number written as 1280.0 is not an
    // integer to the JSON library and is refused too.
    const auto integer = [&](const char* key, long long& v) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        v = it->get<long long>();
        return true;
    };
    long long w = 0, h = 0, x = 0, y = 0;
    if (!integer("width", w) || !integer("height", h)) return bad("width and height must be integers");
    if (!ValidSide(w) || !ValidSide(h)) return bad("size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
    WindowState s;
    s.width = static_cast<int>(w);
    s.height = static_cast<int>(h);
    const bool hasX = j.contains("x"), hasY = j.contains("y");
    // One coordinate without the other refuses the whole file, size included; with neither, the
    // size still loads and hasPosition stays false.
    if (hasX || hasY) {
        if (!integer("x", x) || !integer("y", y) || !OnScreenCoordinate(x) || !OnScreenCoordinate(y))
            return bad("x and y must be integers of a screen position");
        s.hasPosition = true;
        s.x = static_cast<int>(x);
        s.y = static_cast<int>(y);
    }
    if (auto it = j.find("fullscreen"); it != j.end()) {
        if (!it->is_boolean()) return bad("fullscreen must be true or false");
        s.fullscreen = it->get<bool>();
    }
    out = s;
    return true;
}

bool SaveWindowState(const std::string& path, const WindowState& state, std::string& error) {
    nlohmann::json j = {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
    // An unknown position is left out rather than written as 0, which the loader would take for a
    // real place.
    if (state.hasPosition) {
        j["x"] = state.x;
        j["y"] = state.y;
    }
    return WriteFileAtomically(path, j.dump(2) + "\n", error);
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // The outputs are written only once both parts have passed, so a failed parse leaves the
    // caller's values alone.
    const size_t sep = text.find('x');
    if (sep == std::string::npos) return false;
    // A sign cannot pass: '+' does not parse and a negative side is out of range.
    int w = 0, h = 0;
    if (!ParseWhole(text.substr(0, sep), w) || !ParseWhole(text.substr(sep + 1), h) || !ValidSide(w) ||
        !ValidSide(h))
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace ty
