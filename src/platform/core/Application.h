#pragma once
// What game code asks of the running application: quitting, opening a URL, the package
// identifier, where data lives.
#include <functional>
#include <string>
#include <vector>

namespace ty {

class Application {
public:
    static void Quit();
    // Accepts only an absolute http(s) URL with a host, at most 2048 bytes and without control
    // characters or blanks; anything else is refused with a logged warning. The URL goes to the
    // installed opener (SDL_OpenURL when windowed; a recorder when headless), never a shell.
    static bool OpenURL(const std::string& url);
    static bool IsAcceptableUrl(const std::string& url);
    using UrlOpener = std::function<bool(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);
    // Every URL accepted so far in this run, oldest first (tests and scenarios read it).
    static const std::vector<std::string>& openedUrls();

    // The app's package identifier (build setting "package_id"). The settings layer installs it
    // with SetIdentifier; empty until then.
    static std::string identifier();
    static void SetIdentifier(std::string id);
    static std::string version();
    // Directory of the preference file, the log and analytics (created on first use).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string dir);
    // Directory of the read-only assets.
    static const std::string& assetsPath();
    static void SetAssetsPath(std::string dir);
    // Whether the desktop's screensaver may start: yes in the menus and on the pause screen, no
    // while a level is being driven (watching the road is not being away). The window installs
    // the control; without one (headless) the wish is only recorded. Calls that change nothing
    // do nothing.
    static void AllowScreenSaver(bool allowed);
    static bool screenSaverAllowed();
    using ScreenSaverControl = std::function<void(bool allowed)>;
    // Installs the control and applies the current wish to it at once; empty removes it.
    static void SetScreenSaverControl(ScreenSaverControl control);
    static bool isHeadless();
    static void SetHeadless(bool h);
};

}  // namespace ty
