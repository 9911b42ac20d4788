#include "app/Runtime.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/net/WebRequest.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ads/AdSimulation.h"
#include "platform/core/UserDirs.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/tween/TweenModule.h"
#include "platform/render/Font.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiModule.h"
#include "platform/window/Window.h"
#include "platform/window/WindowModule.h"
#include "replay/ReplaySession.h"
#include "platform/render/TextureLibrary.h"
#include "scenes/BuildList.h"
#include "scenes/content/LevelFile.h"
#include "scenes/content/TruckCatalog.h"

namespace fs = std::filesystem;

namespace app {

std::string FindAssetsDir() {
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("TY_ASSETS")) candidates.emplace_back(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back((exe.parent_path() / TY_ASSETS_FROM_BINDIR).lexically_normal());
    }
    candidates.emplace_back(TY_SOURCE_ASSETS);
    for (auto& c : candidates)
        if (fs::exists(c / "settings.json", ec)) return c.string();
    return TY_SOURCE_ASSETS;
}

Runtime::Runtime() = default;

Runtime::~Runtime() {
    // A start that failed half way saves nothing: the store was never played with.
    if (engine_ && started_ && !shutDown_) Shutdown();
    // The engine's objects go before the window whose GL context their resources live in.
    engine_.reset();
    window_.reset();
    ty::PlayerPrefs::Install(nullptr);
}

bool Runtime::Start(const RuntimeOptions& options, std::string& error) {
    options_ = options;
    std::string dataDir = options.dataDir.empty() ? ty::UserDataDir() : options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot create the data directory " + dataDir + ": " + ec.message();
        startFailure_ = StartFailure::Other;
        return false;
    }
    // Two games on one store would each save over the other's progress at quit.
    std::string lockError;
    switch (lock_.Acquire(dataDir, lockError)) {
        case ty::DataDirLock::Result::Locked: break;
        case ty::DataDirLock::Result::HeldElsewhere:
            error = lockError;
            startFailure_ = StartFailure::DataDirInUse;
            return false;
        case ty::DataDirLock::Result::Failed:
            // A directory we cannot lock we may still read and write: play on, say so.
            ty::Log::Warning(lockError + "; a second game on this data directory would not be refused");
            break;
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
    if (!InstallModules(error)) return false;
    StartServices();
    if (options.beforeFirstFrame) options.beforeFirstFrame();
    scenes::RegisterBuildList();
    ty::SceneManager::LoadScene(scenes::kBootSceneIndex);
    // A frame of no time creates the boot scene (loads commit at the end of a frame), so the first real
    // frame already runs its Start and Update, as a player's first frame would.
    engine_->Frame(0.0f);
    if (!options.screenshot.empty() && !RequestScreenshot(options.screenshot))
        ty::Log::Info("screenshot " + options.screenshot + " skipped: headless run");
    started_ = true;
    return true;
}

void Runtime::StartServices() {
    ty::remote::RemoteConfig::Reset();
    ty::analytics::Analytics::Reset();
    ty::analytics::Analytics::Start(ty::Application::persistentDataPath());
    ty::ads::AdSimulation::Reset();
    ty::ads::AdSimulation::ConfigureFromSettings(options_.seed);
}

void Runtime::Frame(float dt) {
    if (options_.headless) PaceToTransfers(dt);
    // A replay playing runs its recorded frames in place of this one; an attempt is recorded.
    replay::Session::RunFrame(*engine_, dt, options_.headless);
    WarmUp();
}

// The boot splash shows for a while whatever the machine does; its frames are cheap, so one
// step of the level's start-up work runs after each of them: the built-in textures (each made
// on first use, 1-2 ms apiece) and the level files and truck catalogue (read on first use).
// Entering a level then finds them made instead of making them all in its first frame. Made
// once per process (the tables are static), in headless runs too (they make the same textures).
// Windowed, the HUD's font sizes and the renderer's warm-up follow: every program variant drawn
// once, so the level's first frame compiles none.
namespace {
// The level HUD's text sizes at its 1280x720 reference (LevelHud): bold, and one regular. A size
// a best-fit label picks besides these is baked in the level, as before.
constexpr int kHudBoldSizes[] = {14, 18, 20, 24, 26, 30, 34, 40, 42};
constexpr float kHudRegularSize = 18.0f;
}  // namespace

void Runtime::WarmUp() {
    static std::vector<std::function<void()>> steps = [] {
        std::vector<std::function<void()>> s;
        s.emplace_back([] { content::Levels(); });
        s.emplace_back([] { content::Trucks(); });
        for (const std::string& name : ty::TextureLibrary::BuiltInNames())
            s.emplace_back([name] { ty::TextureLibrary::Get(name); });
        return s;
    }();
    static size_t done = 0;
    if (!ty::SceneManager::HasActiveScene() ||
        ty::SceneManager::GetActiveScene().buildIndex() != scenes::kBootSceneIndex)
        return;
    if (done < steps.size()) {
        steps[done++]();
        return;
    }
    if (!render_ || render_->headless()) return;
    // Windowed, the level HUD's font sizes are baked (drawing bakes them; measuring does not)...
    if (hudSizesBaked_ < std::size(kHudBoldSizes) + 1) {
        const float scale = ty::Canvas::ComputeScaleFactor(
            ty::CanvasScaleMode::ExpandWithScreenSize, glm::vec2(1280.0f, 720.0f), 0.5f,
            glm::vec2(static_cast<float>(ty::Input::screenWidth()), static_cast<float>(ty::Input::screenHeight())));
        const size_t i = hudSizesBaked_++;
        if (i < std::size(kHudBoldSizes)) ty::Font::Bold().Atlas(static_cast<float>(kHudBoldSizes[i]) * scale);
        else ty::Font::Default().Atlas(kHudRegularSize * scale);
        return;
    }
    // ...then the renderer draws once with every program variant (once per context).
    render_->WarmUpStep();
}

void Runtime::PaceToTransfers(float dt) {
    if (ty::net::WebRequest::InFlight() == 0) {
        pacing_ = false;
        return;
    }
    if (!pacing_) {
        pacing_ = true;
        paceStart_ = std::chrono::steady_clock::now();
        pacedSeconds_ = 0;
    }
    pacedSeconds_ += dt;
    std::this_thread::sleep_until(paceStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(pacedSeconds_)));
}

bool Runtime::quitRequested() const { return engine_ && engine_->quitRequested(); }

bool Runtime::Shutdown() {
    shutDown_ = true;
    // The window goes first: the save (fsync) and closing the sound device (SDL waits for its
    // buffer to drain) and the scenes' teardown all come after the player saw it close.
    if (window_) window_->Hide();
    // Transfers are cancelled, not awaited: quitting never waits on the network.
    ty::net::WebRequest::Shutdown(std::chrono::milliseconds(100));
    ty::analytics::Analytics::Stop(std::chrono::milliseconds(100));
    return prefs_.Save();
}

bool Runtime::RequestScreenshot(const std::string& path) {
    if (!render_ || render_->headless()) return false;
    render_->RequestScreenshot(path, [](bool ok, const std::string& file) {
        if (ok) ty::Log::Info("screenshot written to " + file);
        else ty::Log::Warning("screenshot " + file + " could not be written");
    });
    return true;
}

}  // namespace app

namespace app {

// Modules run in the order added: the window's events first, then the input state, UI (pointer
// events), physics, tweens, audio and render last.
bool Runtime::InstallModules(std::string& error) {
    if (!options_.headless) {
        window_ = std::make_unique<ty::Window>();
        ty::WindowConfig wc;
        wc.width = ty::Settings::GetInt("window_width");
        wc.height = ty::Settings::GetInt("window_height");
        wc.fullscreen = ty::Settings::GetBool("fullscreen");
        const std::string stateFile = ty::WindowStateFile(options_.dataDir);
        ty::ChooseWindowConfig(wc, stateFile, options_.window);
        if (!window_->Open(wc, error)) {
            startFailure_ = window_->noRealDisplay() ? StartFailure::NoRealDisplay : StartFailure::Other;
            window_.reset();
            return false;
        }
        auto& windowModule = engine_->AddModule(std::make_unique<ty::WindowModule>(*window_, stateFile));
        windowModule.screenshot = [this](const std::string& file) { RequestScreenshot(file); };
        if (wc.fullscreen != wc.fullscreenWithoutRequest) windowModule.KeepSavedFullscreen(wc.fullscreenWithoutRequest);
    }
    engine_->AddModule(std::make_unique<ty::InputModule>());
    // Full-screen ads take the pointer before the game's UI sees it.
    engine_->AddModule(std::make_unique<ty::ads::AdsModule>());
    engine_->AddModule(std::make_unique<ty::UiModule>());
    engine_->AddModule(std::make_unique<ty::PhysicsModule>(*engine_));
    engine_->AddModule(std::make_unique<ty::TweenModule>());
    engine_->AddModule(std::make_unique<ty::AudioModule>(!options_.headless));
    render_ = &engine_->AddModule(std::make_unique<ty::RenderModule>(window_.get()));
    return true;
}

}  // namespace app
