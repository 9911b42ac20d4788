// The per-user places by the XDG rules: an absolute XDG_DATA_HOME / XDG_CONFIG_HOME is used, a
// relative or empty one is ignored for the default under HOME, and with no usable HOME the
// temp directory is the last resort. The data directory, the window state and the pictures
// directory all come from here.
#include "platform/core/UserDirs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/window/WindowState.h"

namespace {

namespace fs = std::filesystem;

// Sets (or with nullopt unsets) an environment variable for the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = std::string(old);
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserDirs, XdgVariablesCountOnlyWhenAbsolute) {
    const std::string tmp = fs::temp_directory_path().string();
    const struct {
        const char* name;
        std::optional<std::string> home, dataHome, configHome;
        std::string data, config;
    } cases[] = {
        {"absolute variables", "/home/p", "/xdg/data", "/xdg/config", "/xdg/data/truckyard", "/xdg/config/truckyard"},
        {"unset", "/home/p", std::nullopt, std::nullopt, "/home/p/.local/share/truckyard", "/home/p/.config/truckyard"},
        {"empty", "/home/p", "", "", "/home/p/.local/share/truckyard", "/home/p/.config/truckyard"},
        {"relative: ignored", "/home/p", "data", "./config", "/home/p/.local/share/truckyard", "/home/p/.config/truckyard"},
        {"no home, absolute variables", std::nullopt, "/xdg/data", "/xdg/config", "/xdg/data/truckyard", "/xdg/config/truckyard"},
        {"no home, relative variables", std::nullopt, "data", "config", tmp + "/truckyard/data", tmp + "/truckyard/config"},
        {"relative home", "home/p", std::nullopt, std::nullopt, tmp + "/truckyard/data", tmp + "/truckyard/config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv home("HOME", c.home), data("XDG_DATA_HOME", c.dataHome), config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(ty::UserDataDir(), c.data);
        EXPECT_EQ(ty::UserConfigDir(), c.config);
        EXPECT_EQ(ty::WindowStateFile(""), c.config + "/window.json");
    }
}

// The pictures directory: XDG_PICTURES_DIR when absolute, else user-dirs.dirs of the config
// home, which a relative XDG_CONFIG_HOME does not move.
TEST(UserDirs, PicturesFollowTheSameRules) {
    const fs::path dir = fs::temp_directory_path() / ("ty_userdirs_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home" / ".config");
    fs::create_directories(dir / "home" / "Bilder");
    fs::create_directories(dir / "shots");
    std::ofstream(dir / "home" / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    ScopedEnv home("HOME", (dir / "home").string());
    {
        ScopedEnv pictures("XDG_PICTURES_DIR", (dir / "shots").string());
        EXPECT_EQ(ty::UserPicturesDir(), (dir / "shots").string());
    }
    {
        ScopedEnv pictures("XDG_PICTURES_DIR", "shots");
        ScopedEnv config("XDG_CONFIG_HOME", "elsewhere");
        EXPECT_EQ(ty::UserPicturesDir(), (dir / "home" / "Bilder").string());
    }
    fs::remove_all(dir);
}

}  // namespace
