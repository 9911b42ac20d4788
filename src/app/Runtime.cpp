#include "app/Runtime.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "scenes/BuildList.h"

namespace fs = std::filesystem;

namespace app {

std::string FindAssetsDir() {
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("TY_ASSETS")) candidates.emplace_back(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back(exe.parent_path().parent_path() / "share" / "truckyard");
    }
    candidates.emplace_back(TY_SOURCE_ASSETS);
    for (auto& c : candidates)
        if (fs::exists(c / "settings.json", ec)) return c.string();
    return TY_SOURCE_ASSETS;
}

static std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "truckyard").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "truckyard").string();
    return (fs::temp_directory_path() / "truckyard").string();
}

Runtime::Runtime() = default;

Runtime::~Runtime() {
    if (engine_ && !shutDown_) Shutdown();
    ty::PlayerPrefs::Install(nullptr);
}

bool Runtime::Start(const RuntimeOptions& options, std::string& error) {
    options_ = options;
    std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot create the data directory " + dataDir + ": " + ec.message();
        return false;
    }
    ty::Application::SetPersistentDataPath(dataDir);
    ty::Application::SetAssetsPath(options.assetsDir.empty() ? FindAssetsDir() : options.assetsDir);
    ty::Application::SetHeadless(options.headless);
    ty::Log::SetFile((fs::path(dataDir) / "truckyard.log").string());

    // A corrupt or unreadable file is reported by Open itself; the game starts either way.
    prefs_.Open((fs::path(dataDir) / "prefs.json").string());
    ty::PlayerPrefs::Install(&prefs_);

    ty::EngineConfig cfg;
    cfg.headless = options.headless;
    cfg.seed = options.seed;
    engine_ = std::make_unique<ty::Engine>(cfg);
    ty::Random::Seed(options.seed);
    InstallModules();
    scenes::RegisterBuildList();
    ty::SceneManager::LoadScene(0);
    return true;
}

void Runtime::Frame(float dt) { engine_->Frame(dt); }

bool Runtime::quitRequested() const { return engine_ && engine_->quitRequested(); }

bool Runtime::Shutdown() {
    shutDown_ = true;
    return prefs_.Save();
}

bool Runtime::RequestScreenshot(const std::string& path) {
    (void)path;
    return false;
}

}  // namespace app

namespace app {

// Modules run in the order added: input first, then UI (pointer events), physics, tweens,
// audio and render last.
void Runtime::InstallModules() {}

}  // namespace app
