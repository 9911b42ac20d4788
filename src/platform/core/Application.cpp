/*
 * Holds the program-wide settings and the hooks through which the platform opens links and
 * controls the screen saver. Everything sits in one state object reached through A(), so the
 * static methods share it. Links are checked, recorded and then handed to the opener. The data and
 * assets paths are worked out on first request and kept, unless a setter supplied one earlier.
 */
#include "platform/core/Application.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/UserDirs.h"

namespace ty {

namespace {
struct AppState {
    Application::UrlOpener opener;
    std::vector<std::string> opened;
    std::string identifier;
    std::string dataPath;
    std::string assetsPath;
    bool headless = true;
    bool screenSaverAllowed = true;
    Application::ScreenSaverControl screenSaver;
};
// Built on first use, so it is ready even when called during another file's static initialisation.
AppState& A() {
    static AppState s;
    return s;
}

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A printable excerpt for the refusal message: the URL came from outside.
std::string Excerpt(const std::string& url) {
    std::string out;
    for (char c : url.substr(0, 120)) {
        unsigned char u = static_cast<unsigned char>(c);
        // Control characters become question marks so that a URL cannot break up the log line;
        // bytes above 0x7f pass unchanged.
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > 120) out += "...";
    return out;
}

// A failure is logged and not thrown, so the path stays set even if the directory could not be
// made.
void CreateDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Warning("cannot create the data directory " + dir + ": " + ec.message());
}
}  // namespace

// Does nothing when no engine is running.
void Application::Quit() {
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

bool Application::IsAcceptableUrl(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and DEL anywhere in the URL; the unsigned cast keeps
        // bytes above 0x7f from comparing as negative.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    size_t start;
    if (StartsWithNoCase(url, "https://")) start = 8;
    else if (StartsWithNoCase(url, "http://")) start = 7;
    else return false;
    // The authority runs from the scheme to the first slash, question mark or hash, or to the end.
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Anything up to the last @ is user information, not host: u@h:80 leaves h:80, and cutting the
    // port leaves h.
    size_t at = authority.rfind('@');
    std::string hostport = at == std::string::npos ? authority : authority.substr(at + 1);
    std::string host;
    // A bracketed IPv6 host contains colons itself, so it is cut at the closing bracket and not at
    // the first colon.
    if (!hostport.empty() && hostport[0] == '[') {
        size_t close = hostport.find(']');
        if (close == std::string::npos) return false;
        host = hostport.substr(1, close - 1);
    } else {
        host = hostport.substr(0, hostport.find(':'));
    }
    return !host.empty();
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAcceptableUrl(url)) {
        Log::Warning("Application.OpenURL: refused '" + Excerpt(url) + "'");
        return false;
    }
    auto& a = A();
    // Recorded before the opener runs, so openedUrls also lists links the system then failed to
    // open.
    a.opened.push_back(url);
    // With no opener set, an accepted URL counts as opened.
    if (!a.opener || a.opener(url)) return true;
    // Otherwise a tap on a link would do nothing at all, with no trace of why.
    Log::Warning("Application.OpenURL: the system could not open '" + Excerpt(url) + "'");
    return false;
}

void Application::SetUrlOpener(UrlOpener opener) { A().opener = std::move(opener); }

void Application::AllowScreenSaver(bool allowed) {
    auto& a = A();
    // The control is called only when the setting changes, not on repeated requests.
    if (a.screenSaverAllowed == allowed) return;
    a.screenSaverAllowed = allowed;
    if (a.screenSaver) a.screenSaver(allowed);
}

bool Application::screenSaverAllowed() { return A().screenSaverAllowed; }

void Application::SetScreenSaverControl(ScreenSaverControl control) {
    auto& a = A();
    a.screenSaver = std::move(control);
    // A new control gets the current setting at once, because changes made before it was installed
    // were only stored.
    if (a.screenSaver) a.screenSaver(a.screenSaverAllowed);
}
const std::vector<std::string>& Application::openedUrls() { return A().opened; }

std::string Application::identifier() { return A().identifier; }
void Application::SetIdentifier(std::string id) { A().identifier = std::move(id); }
std::string Application::version() { return TY_VERSION; }

// The per-user data directory unless the program set another (--data-dir).
const std::string& Application::persistentDataPath() {
    auto& a = A();
    // Empty means not chosen yet, so setting an empty path brings the default back on the next
    // call.
    if (a.dataPath.empty()) {
        a.dataPath = UserDataDir();
        CreateDir(a.dataPath);
    }
    return a.dataPath;
}

void Application::SetPersistentDataPath(std::string dir) {
    A().dataPath = std::move(dir);
    if (!A().dataPath.empty()) CreateDir(A().dataPath);
}

// TY_ASSETS, else assets next to the executable, else the install prefix, else the source tree.
const std::string& Application::assetsPath() {
    auto& a = A();
    if (a.assetsPath.empty()) {
        namespace fs = std::filesystem;
        std::error_code ec;
        // An empty variable counts as unset.
        if (const char* e = std::getenv("TY_ASSETS"); e && *e) {
            a.assetsPath = e;
        } else {
            // This link exists on Linux; where it cannot be read, dir stays empty and the source
            // tree is used.
            fs::path exe = fs::read_symlink("/proc/self/exe", ec);
            fs::path dir = ec ? fs::path() : exe.parent_path();
            if (!dir.empty() && fs::is_directory(dir / "assets", ec)) a.assetsPath = (dir / "assets").string();
            else if (!dir.empty() && fs::is_directory(dir / TY_ASSETS_FROM_BINDIR, ec))
                a.assetsPath = (dir / TY_ASSETS_FROM_BINDIR).lexically_normal().string();
            else a.assetsPath = TY_SOURCE_ASSETS;
        }
    }
    return a.assetsPath;
}

// A path set here wins over TY_ASSETS, since the search runs only while the stored path is empty.
void Application::SetAssetsPath(std::string dir) { A().assetsPath = std::move(dir); }
bool Application::isHeadless() { return A().headless; }
void Application::SetHeadless(bool h) { A().headless = h; }

}  // namespace ty
