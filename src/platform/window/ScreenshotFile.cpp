#include "platform/window/ScreenshotFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/FileRead.h"

namespace ty {

namespace fs = std::filesystem;

namespace {

// The value of XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs, with $HOME expanded.
std::string FromUserDirs(const std::string& home) {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const fs::path file = (cfg && *cfg ? fs::path(cfg) : fs::path(home) / ".config") / "user-dirs.dirs";
    std::string text, why;
    if (!ReadBoundedFile(file.string(), text, why, 64u << 10)) return "";
    std::istringstream in(text);
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string v = line.substr(key.size(), line.size() - key.size() - 1);
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        return v;
    }
    return "";
}

}  // namespace

std::string PicturesDir() {
    const char* home = std::getenv("HOME");
    std::string dir;
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) dir = env;
    else if (home && *home) dir = FromUserDirs(home);
    std::error_code ec;
    // A pictures directory of "$HOME" alone means none was set up.
    if (dir.empty() || !fs::path(dir).is_absolute() || !fs::is_directory(dir, ec) ||
        (home && fs::equivalent(dir, home, ec)))
        return "";
    return dir;
}

std::string ScreenshotFileIn(const std::string& dir, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string name = std::string("truckyard-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
        const fs::path p = fs::path(dir) / name;
        if (!fs::exists(p, ec)) return p.string();
    }
}

}  // namespace ty
