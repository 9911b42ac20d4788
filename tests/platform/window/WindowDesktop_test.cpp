// The window as a desktop program: F12 saves a time-named PNG in the pictures directory (or the
// data directory), the placement and fullscreen state are saved as the window module goes, and
// game controllers described only by SDL_GAMECONTROLLERCONFIG open as they are plugged in.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/core/UserDirs.h"
#include "platform/window/AppFocus.h"
#include "platform/window/ScreenshotFile.h"
#include "platform/window/Window.h"
#include "platform/window/WindowModule.h"
#include "platform/window/WindowState.h"
#include "../render/KeepGlDrivers.h"

namespace tytest {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the scope, restoring the old value.
class ScopedEnv {
public:
    // Copies the old value into old_ before calling setenv, because the pointer getenv returned
    // may stop being valid once the variable is changed.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    // had_ tells a variable that was unset from one that was set to an empty value, so the first
    // is removed again and the second is put back as it was.
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the callers here pass
    // string literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// With the error_code overload a directory that cannot be opened gives an empty list instead of an
// exception. The order of the paths is whatever the file system returns, so callers should not
// rely on it.
std::vector<fs::path> PngsIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
}

class WindowDesktop : public ::testing::Test {
protected:
    // The video driver has to be chosen before Open starts SDL's video. The input and focus state
    // is static and outlives a test, so it is cleared here rather than trusted to be fresh.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        KeepGlDriversLoaded();
        ty::Input::Reset();
        ty::AppFocus::Reset();
        // The process id keeps test processes running side by side out of each other's files;
        // remove_all then clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("ty_windesk_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ty::Application::SetPersistentDataPath((dir / "data").string());
    }
    // Close comes before remove_all because the window module writes its state file as it goes.
    // Tests that already called Close run it a second time here, where resetting the empty engine
    // pointer does nothing.
    void TearDown() override {
        Close();
        ty::Input::Reset();
        fs::remove_all(dir);
    }
    // Builds the program around a real window: the window opens first because the window and
    // render modules are both given it, and the scene loads only once the modules are in place.
    // The closing Step runs one frame, so a test starts with the engine already turning.
    void Open(const std::string& stateFile) {
        ty::WindowConfig wc;
        wc.width = 320;
        wc.height = 200;
        std::string error;
        ASSERT_TRUE(window.Open(wc, error)) << error;
        ty::EngineConfig ec;
        ec.headless = false;
        engine = std::make_unique<ty::Engine>(ec);
        // The engine owns the module and this pointer only borrows it, so it is valid from here
        // until Close.
        module = &engine->AddModule(std::make_unique<ty::WindowModule>(window, stateFile));
        engine->AddModule(std::make_unique<ty::InputModule>());
        auto& render = engine->AddModule(std::make_unique<ty::RenderModule>(&window));
        // As the program wires them: F12 asks the renderer for the picture.
        module->screenshot = [r = &render](const std::string& file) { r->RequestScreenshot(file, {}); };
        ty::SceneManager::SetBuildScene(0, "window-desktop-test", [](ty::Scene&) {});
        ty::SceneManager::LoadScene(0);
        Step();
    }
    // The engine goes first: its modules refer to the window, and the window module saves the
    // placement while it is being destroyed. Tests that read the state file must call this
    // beforehand.
    void Close() {
        engine.reset();
        window.Close();
    }
    void Step() { engine->Frame(1.0f / 60.0f); }
    // Only queues the events: press and release both wait until the next Step. SDL_PushEvent
    // copies the event, so the same struct can be changed and pushed again. The window ID marks
    // the key as belonging to this window.
    void Key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.sdlWindow()));
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }

    fs::path dir;
    ty::Window window;
    std::unique_ptr<ty::Engine> engine;
    ty::WindowModule* module = nullptr;
};

TEST_F(WindowDesktop, F12SavesAPngInThePicturesDirectoryElseTheDataDirectory) {
    // The directory has to exist to be chosen; the last part of this test names a missing one and
    // expects the data directory instead.
    fs::create_directories(dir / "pics");
    {
        ScopedEnv pics("XDG_PICTURES_DIR", (dir / "pics").string());
        Open("");
        Key(SDLK_F12);
        Step();
        Step();
        Key(SDLK_F12);
        Step();
        Step();
    }
    // Read after the scope has restored the variable; the pictures stay in the directory that was
    // set when F12 was pressed.
    const auto shots = PngsIn(dir / "pics");
    ASSERT_EQ(shots.size(), 2u) << "two presses, two files, even within one second";
    for (const auto& p : shots) {
        // rfind with position 0 can match only at the very start, so this is a prefix test that
        // does not search the rest of the name.
        EXPECT_EQ(p.filename().string().rfind("truckyard-", 0), 0u) << p;
        std::ifstream in(p, std::ios::binary);
        // A PNG starts with an eight-byte signature whose second to fourth bytes are the letters
        // PNG, hence sig + 1. The zero fill makes a file that is too short fail the comparison.
        char sig[8] = {};
        in.read(sig, 8);
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << p;
    }

    // The engine from the first part is still running, so the directory must be looked up at each
    // press and not remembered from the start.
    ScopedEnv none("XDG_PICTURES_DIR", (dir / "no-such-dir").string());
    // This directory is never created, so no user-dirs.dirs of the account running the test can
    // supply a pictures directory.
    ScopedEnv cfg("XDG_CONFIG_HOME", (dir / "cfg").string());
    Key(SDLK_F12);
    Step();
    Step();
    // Exactly one file also shows that the first two pictures were not written here as well.
    EXPECT_EQ(PngsIn(dir / "data").size(), 1u);
}

TEST_F(WindowDesktop, PlacementAndFullscreenAreSavedAsTheModuleGoes) {
    // SetUp creates neither cfg nor truckyard, so saving has to make the missing directories.
    const std::string stateFile = (dir / "cfg" / "truckyard" / "window.json").string();
    Open(stateFile);
    SDL_SetWindowSize(static_cast<SDL_Window*>(window.sdlWindow()), 400, 300);
    SDL_Event e{};
    // The event is pushed by hand with data1 and data2 left at zero, so it announces a change
    // without carrying the new size.
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.sdlWindow()));
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&e);
    // This frame lets the module take in the 400x300 size while the window is still windowed; F11
    // follows only afterwards.
    Step();
    Key(SDLK_F11);
    Step();
    ASSERT_TRUE(window.isFullscreen());
    Close();

    ty::WindowState s;
    std::string warning;
    ASSERT_TRUE(ty::LoadWindowState(stateFile, s, warning)) << warning;
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.width, 400) << "the windowed size, to come back to from fullscreen";
    EXPECT_EQ(s.height, 300);
}

// --fullscreen on one start: the window is fullscreen, but the saved state keeps the windowed
// start the player had; F11 is the player's own choice and is kept.
TEST_F(WindowDesktop, FullscreenFromTheCommandLineIsNotSavedButF11Is) {
    const std::string stateFile = (dir / "cfg" / "truckyard" / "window.json").string();
    // Both passes share one state file and the untouched one runs first, so the second has to turn
    // a saved false into true.
    for (const bool pressF11 : {false, true}) {
        SCOPED_TRACE(pressF11 ? "F11 pressed" : "not touched");
        Open(stateFile);
        window.SetFullscreen(true);  // as the command line's request opens it
        module->KeepSavedFullscreen(false);
        Step();
        if (pressF11) {
            // Two presses leave fullscreen and enter it again. The window ends fullscreen in both
            // passes, so only the player's own toggling can explain a different saved value.
            Key(SDLK_F11);
            Key(SDLK_F11);
            Step();
        }
        ASSERT_TRUE(window.isFullscreen());
        Close();
        ty::WindowState s;
        std::string warning;
        ASSERT_TRUE(ty::LoadWindowState(stateFile, s, warning)) << warning;
        EXPECT_EQ(s.fullscreen, pressF11);
    }
}

TEST_F(WindowDesktop, AControllerMappedOnlyByTheEnvironmentOpensWhenPluggedIn) {
    // SDL loads SDL_GAMECONTROLLERCONFIG as its joystick subsystem starts: stop one that an
    // earlier test in this process left running, so the mapping below is read.
    for (int i = 0; i < 16 && SDL_WasInit(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK); ++i)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    // The mapping is read only when the subsystem starts, so the rest of the test would mean
    // nothing if it were still running.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_JOYSTICK));
    // The offscreen window never has focus, and SDL drops pad events of unfocused apps.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // a bare joystick: SDL has no mapping of its own
    // Two axes and four buttons cover what the mapping below refers to: a0 and a1, b0 to b3.
    desc.naxes = 2;
    desc.nbuttons = 4;
    // The GUID stores these IDs low byte first: 0x1209 appears as 0912 and 0x7479 as 7974.
    // Changing either one means changing the GUID too, or the mapping no longer matches.
    desc.vendor_id = 0x1209;
    desc.product_id = 0x7479;
    desc.name = "Truckyard test stick";
    // SDL's GUID of a virtual device (bus 0xff, vendor and product, driver 'v'); a mapping's
    // GUID leaves the name checksum at 0.
    const std::string guid = "ff000000091200007974000000007600";
    // Attaching only queues SDL's device event; the Step lets the module act on it. The returned
    // device index is what detaching needs later.
    const auto plugIn = [&] {
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        Step();
        return index;
    };
    {
        ScopedEnv mapping("SDL_GAMECONTROLLERCONFIG",
                          guid + ",Truckyard test stick,a:b0,b:b1,back:b2,start:b3,leftx:a0,lefty:a1,");
        Open("");
        const int index = plugIn();
        EXPECT_EQ(module->openControllers(), 1);
        // SDL finds a joystick by instance ID only if it is already open, so a non-null result
        // shows that the module opened it. The test borrows the pointer and does not close it.
        SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(joy, nullptr);
        // Button 3 is start through the start:b3 entry. It is never released, so the stick is
        // later unplugged with the button still down.
        SDL_JoystickSetVirtualButton(joy, 3, 1);
        // A virtual button's state becomes an event only when SDL updates its joysticks.
        SDL_JoystickUpdate();
        Step();
        Step();
        EXPECT_TRUE(ty::Input::GetButton("start"));
        EXPECT_FALSE(ty::Input::GamepadLostThisFrame());
        SDL_JoystickDetachVirtual(index);
        Step();
        EXPECT_EQ(module->openControllers(), 0) << "unplugged, it is closed";
        // The pad in the player's hands went away: the game hears it once, nothing stays held.
        EXPECT_TRUE(ty::Input::GamepadLostThisFrame());
        EXPECT_FALSE(ty::Input::GetButton("start"));
        Step();
        EXPECT_FALSE(ty::Input::GamepadLostThisFrame());
        Close();
    }
    // The end of the scope put back any mapping the process began with, so the variable is removed
    // outright before the second start.
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    ty::Log::ClearCapture();
    Open("");
    const int index = plugIn();
    EXPECT_EQ(module->openControllers(), 0) << "without the mapping it is no game controller";
    // The message is matched in two pieces because the text inside the brackets is left open; both
    // pieces must be in the same log line.
    bool said = false;
    for (const auto& l : ty::Log::Captured())
        said = said || (l.text.rfind("game controller ignored: Truckyard test stick (", 0) == 0 &&
                        l.text.find(") is not known to SDL; SDL_GAMECONTROLLERCONFIG can give it a mapping") !=
                            std::string::npos);
    EXPECT_TRUE(said) << "an unknown pad is named in the log";
    SDL_JoystickDetachVirtual(index);
    Close();
}

TEST(ScreenshotFile, PicturesComeFromUserDirsAndNamesNeverCollide) {
    const fs::path dir = fs::temp_directory_path() / ("ty_shotfile_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // A name other than Pictures shows that the directory is taken from user-dirs.dirs and not
    // from a fixed default.
    fs::create_directories(dir / "home" / "Bilder");
    fs::create_directories(dir / "cfg");
    ScopedEnv home("HOME", (dir / "home").string());
    ScopedEnv cfg("XDG_CONFIG_HOME", (dir / "cfg").string());
    // The variable has to be out of the way for the file to be consulted.
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(ty::UserPicturesDir(), "") << "no user-dirs.dirs";
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the next lookup. The comment and the desktop entry have to be passed over.
    std::ofstream(dir / "cfg" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                  << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                  << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(ty::UserPicturesDir(), (dir / "home" / "Bilder").string());
    // Opening the stream truncates the file, so only this entry remains. Its trailing slash must
    // not hide that the path is the home directory itself.
    std::ofstream(dir / "cfg" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
    EXPECT_EQ(ty::UserPicturesDir(), "") << "a pictures directory of $HOME means none";

    // One fixed time for both calls forces the names to clash.
    const std::time_t when = 1798083312;
    const std::string first = ty::ScreenshotFileIn(dir.string(), when);
    EXPECT_EQ(fs::path(first).parent_path(), dir);
    EXPECT_TRUE(fs::path(first).filename().string().rfind("truckyard-20", 0) == 0) << first;
    // The file has to exist before the second call, since a name counts as taken only once
    // something is there.
    std::ofstream(first) << "x";
    const std::string second = ty::ScreenshotFileIn(dir.string(), when);
    EXPECT_NE(second, first);
    EXPECT_NE(second.find("-2.png"), std::string::npos) << second;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tytest
