/*
 * Works out the directories for a player's data, configuration and pictures from environment
 * variables. Data and configuration always get a path, falling back from the XDG variable to HOME
 * and then to the temp directory, whereas pictures may yield an empty string that callers must
 * handle. Nothing here creates a directory.
 */
#include "platform/core/UserDirs.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/core/FileRead.h"

namespace ty {

namespace fs = std::filesystem;

namespace {

// Unset, empty and relative values all give "", so callers test for one case only.
std::string AbsoluteEnv(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v && fs::path(v).is_absolute() ? std::string(v) : std::string();
}

// The temp fallback adds a subdirectory, such as /tmp/truckyard/data, because data and
// configuration would otherwise share one directory there.
std::string OrTemp(const std::string& base, const char* underHome) {
    if (!base.empty()) return (fs::path(base) / "truckyard").string();
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return (tmp / "truckyard" / underHome).string();
}

// The value of XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs, with $HOME expanded.
std::string FromUserDirs(const std::string& home) {
    const std::string config = XdgBaseDir("XDG_CONFIG_HOME", ".config");
    if (config.empty()) return "";
    std::string text, why;
    if (!ReadBoundedFile((fs::path(config) / "user-dirs.dirs").string(), text, why, 64u << 10)) return "";
    std::istringstream in(text);
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        // The prefix must start the line, so commented-out or indented entries are skipped. The
        // first match wins.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string v = line.substr(key.size(), line.size() - key.size() - 1);
        // Drops the five characters of $HOME: with home /home/a, "$HOME/Pictures" becomes
        // /home/a/Pictures.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        return v;
    }
    return "";
}

}  // namespace

std::string XdgBaseDir(const char* variable, const char* underHome) {
    if (std::string v = AbsoluteEnv(variable); !v.empty()) return v;
    if (std::string home = AbsoluteEnv("HOME"); !home.empty()) return (fs::path(home) / underHome).string();
    return "";
}

std::string UserDataDir() { return OrTemp(XdgBaseDir("XDG_DATA_HOME", ".local/share"), "data"); }

std::string UserConfigDir() { return OrTemp(XdgBaseDir("XDG_CONFIG_HOME", ".config"), "config"); }

std::string UserPicturesDir() {
    const std::string home = AbsoluteEnv("HOME");
    std::string dir = AbsoluteEnv("XDG_PICTURES_DIR");
    if (dir.empty() && !home.empty()) dir = FromUserDirs(home);
    // With an error code, the filesystem checks below report failure as false instead of throwing.
    std::error_code ec;
    // A pictures directory of "$HOME" alone means none was set up.
    if (dir.empty() || !fs::path(dir).is_absolute() || !fs::is_directory(dir, ec) ||
        (!home.empty() && fs::equivalent(dir, home, ec)))
        return "";
    return dir;
}

}  // namespace ty
