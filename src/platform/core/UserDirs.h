#pragma once
// Where the game keeps a player's files, by the XDG base-directory rules: $XDG_DATA_HOME and
// $XDG_CONFIG_HOME when they hold an absolute path (a relative one is ignored, as the rules
// say), else ~/.local/share and ~/.config; with no usable home either, the temp directory. The
// one place every part asks (the data directory, the window state, F12's screenshots).
#include <string>

namespace ty {

// $variable when absolute, else $HOME/underHome when HOME is absolute, else "".
std::string XdgBaseDir(const char* variable, const char* underHome);
// <data home>/truckyard: the save, the log, analytics.
std::string UserDataDir();
// <config home>/truckyard: the window state.
std::string UserConfigDir();
// The pictures directory ($XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of the config
// home's user-dirs.dirs) when it is an existing directory other than the home itself; else "".
std::string UserPicturesDir();

}  // namespace ty
