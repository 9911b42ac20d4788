// The remembered window placement: the file round-trips, a damaged one is ignored with a warning
// that says why, and the first window's size comes from the command line over the remembered
// state over the scaled defaults, fitted onto the display.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/storage/CrashSafeFile.h"
#include "platform/window/WindowPlacement.h"
#include "platform/window/WindowState.h"

namespace tytest {
namespace {

namespace fs = std::filesystem;

// Keeps the state file in a subdirectory that SetUp does not create, so saving has to make it,
// while Write makes it for itself.
class WindowStateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ty_winstate_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        path = (dir / "sub" / "window.json").string();
    }
    // remove_all deletes a symbolic link itself and not its target, so the link to a device that
    // one test creates is cleared without touching the device.
    void TearDown() override { fs::remove_all(dir); }
    // Replaces the whole file; the temporary stream is closed by the end of the statement, so the
    // text is complete when the loader reads it.
    void Write(const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    fs::path dir;
    std::string path;
};

TEST_F(WindowStateFileTest, SavedStateLoadsBackAndAnAbsentFileIsNoWarning) {
    ty::WindowState s, loaded;
    std::string warning, error;
    // An absent file and a damaged one both return false; only the warning tells them apart, and
    // it stays empty for a first start.
    EXPECT_FALSE(ty::LoadWindowState(path, loaded, warning));
    EXPECT_EQ(warning, "");

    s.width = 1600;
    s.height = 900;
    s.hasPosition = true;
    s.x = -1200;  // a monitor left of the primary one
    s.y = 40;
    s.fullscreen = true;
    ASSERT_TRUE(ty::SaveWindowState(path, s, error)) << error;
    // Saving goes through a temporary file, which must be gone again once the save has succeeded.
    EXPECT_TRUE(ty::TempFilesOf(path).empty()) << "no temp file is left beside it";
    ASSERT_TRUE(ty::LoadWindowState(path, loaded, warning)) << warning;
    EXPECT_EQ(loaded.width, 1600);
    EXPECT_EQ(loaded.height, 900);
    EXPECT_TRUE(loaded.hasPosition);
    EXPECT_EQ(loaded.x, -1200);
    EXPECT_EQ(loaded.y, 40);
    EXPECT_TRUE(loaded.fullscreen);

    // loaded still has a position and fullscreen set from the previous load, so the two false
    // results show that fields absent from the file are reset and not carried over.
    Write(R"({"width": 800, "height": 600})");
    ASSERT_TRUE(ty::LoadWindowState(path, loaded, warning));
    EXPECT_FALSE(loaded.hasPosition);
    EXPECT_FALSE(loaded.fullscreen);
}

TEST_F(WindowStateFileTest, DamagedFilesAreIgnoredWithTheReason) {
    // Each reason is only a fragment of the expected warning. The cases go from text that is not
    // JSON, through the wrong top-level type, to single fields with a wrong type, a wrong range or
    // a missing partner, such as x without y.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"width\": 800, \"height\"", "not valid JSON"},
        {"[800, 600]", "not a JSON object"},
        {R"({"width": "800", "height": 600})", "must be integers"},
        {R"({"width": 800.5, "height": 600})", "must be integers"},
        {R"({"height": 600})", "must be integers"},
        {R"({"width": 0, "height": 600})", "out of range"},
        {R"({"width": 800, "height": 99999999})", "out of range"},
        {R"({"width": 800, "height": 600, "x": 10})", "x and y"},
        {R"({"width": 800, "height": 600, "x": 10, "y": 1e12})", "x and y"},
        {R"({"width": 800, "height": 600, "fullscreen": 1})", "fullscreen must be"},
        // The smallest long long has no absolute value: checked without negating it.
        {R"({"width": 800, "height": 600, "x": -9223372036854775808, "y": 0})", "x and y"},
    };
    for (const auto& c : cases) {
        Write(c.text);
        ty::WindowState out;
        // No case contains 123, so finding it afterwards proves that a refused file wrote nothing,
        // even where its width was valid by itself.
        out.width = 123;
        std::string warning;
        EXPECT_FALSE(ty::LoadWindowState(path, out, warning)) << c.text;
        // The warning has to name the file as well as the reason, so the player can find what was
        // ignored.
        EXPECT_NE(warning.find(path), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << c.text << " → " << warning;
        EXPECT_EQ(out.width, 123) << "a refused file leaves the state alone";
    }
}

// A FIFO would hang the start and a device would be read for ever: neither is read.
TEST_F(WindowStateFileTest, AFileThatIsNotARegularFileIsIgnoredWithoutReadingIt) {
    // Write is not used here, so the parent directory has to be made by hand.
    fs::create_directories(fs::path(path).parent_path());
    for (const char* kind : {"fifo", "device"}) {
        SCOPED_TRACE(kind);
        // Clears the FIFO of the first pass, because a symbolic link cannot be created over an
        // existing name. On the first pass there is nothing to remove, which is no error.
        fs::remove(path);
        // Opening a FIFO for reading waits for a writer, so the type must be known before a plain
        // open. The device is reached through a symbolic link, which needs no special rights and
        // also shows that the check looks at the link's target.
        if (std::string(kind) == "fifo") ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else fs::create_symlink("/dev/zero", path);
        ty::WindowState out;
        std::string warning;
        EXPECT_FALSE(ty::LoadWindowState(path, out, warning));
        EXPECT_NE(warning.find("not a regular file"), std::string::npos) << warning;
    }
}

TEST_F(WindowStateFileTest, TheFileLivesInTheDataDirectoryOrTheUsersConfigDirectory) {
    // A data directory given by the caller wins and gets the file directly, without a truckyard
    // subdirectory.
    EXPECT_EQ(ty::WindowStateFile("/data/run"), "/data/run/window.json");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied because the pointer from getenv may not survive the setenv below.
    const std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(ty::WindowStateFile(""), "/cfg/truckyard/window.json");
    // Without XDG_CONFIG_HOME the path falls back to .config under the home directory.
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The fallback can be checked only where HOME is set, so the test leaves it out elsewhere.
    if (home && *home) {
        EXPECT_EQ(ty::WindowStateFile(""), std::string(home) + "/.config/truckyard/window.json");
    }
    // If the variable was not set at the start, the unsetenv above has already put that back.
    if (oldXdg) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

TEST(WindowSize, ParsesWidthByHeightWithinRange) {
    // Both limits are inclusive: 160 and 16384 pass, 159 and 16385 do not. The separator is a
    // lower-case x, and signs, blanks or a third number are refused. 99999999999 does not fit a
    // 32-bit int and has to fail instead of wrapping into range.
    const struct {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {
        {"1280x720", true, 1280, 720},   {"160x160", true, 160, 160},
        {"16384x16384", true, 16384, 16384},
        {"159x600", false, 0, 0},        {"800x16385", false, 0, 0},
        {"800", false, 0, 0},            {"800x", false, 0, 0},
        {"x600", false, 0, 0},           {"800X600", false, 0, 0},
        {"+800x600", false, 0, 0},       {"800x-600", false, 0, 0},
        {"800x600x2", false, 0, 0},      {" 800x600", false, 0, 0},
        {"99999999999x600", false, 0, 0}, {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        // A refused text must leave both at 0, even where the first number is good by itself, as
        // in 800x16385.
        int w = 0, h = 0;
        EXPECT_EQ(ty::ParseWindowSize(c.text, w, h), c.ok) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
}

TEST(WindowChoice, CommandLineOverRememberedOverScaledDefaults) {
    // The values are width, height, hasPosition, x, y and fullscreen.
    ty::WindowState remembered{1600, 900, true, 50, 60, true};
    // A requested size of 0 by 0 means none was asked for, so fullscreen alone still gets the
    // 1280x720 defaults. An asked size overrides the remembered fullscreen but keeps the
    // remembered position. Scaling to the display is on only where the size came from the
    // defaults.
    const struct {
        const char* name;
        const ty::WindowState* remembered;
        ty::WindowRequest request;
        int w, h;
        bool fullscreen, position, scaled;
    } cases[] = {
        {"defaults", nullptr, {}, 1280, 720, false, false, true},
        {"remembered", &remembered, {}, 1600, 900, true, true, false},
        {"asked size", &remembered, {1024, 768, false}, 1024, 768, false, true, false},
        {"asked fullscreen", nullptr, {0, 0, true}, 1280, 720, true, false, true},
        {"asked both", nullptr, {1024, 768, true}, 1024, 768, true, false, false},
    };
    for (const auto& c : cases) {
        ty::WindowConfig wc;
        ty::ChooseWindowConfig(wc, c.remembered, c.request);
        EXPECT_EQ(wc.width, c.w) << c.name;
        EXPECT_EQ(wc.height, c.h) << c.name;
        EXPECT_EQ(wc.fullscreen, c.fullscreen) << c.name;
        EXPECT_EQ(wc.hasPosition, c.position) << c.name;
        EXPECT_EQ(wc.scaleToDisplay, c.scaled) << c.name;
    }
}

TEST(WindowChoice, ADamagedFileFallsBackToTheDefaults) {
    const std::string path = (fs::temp_directory_path() / ("ty_winchoice_" + std::to_string(::getpid()))).string();
    std::ofstream(path) << "{not json";
    ty::WindowConfig wc;
    // This overload takes the file's path and loads the state itself; a file it cannot use counts
    // as nothing remembered.
    ty::ChooseWindowConfig(wc, path, {});
    fs::remove(path);
    EXPECT_EQ(wc.width, 1280);
    EXPECT_TRUE(wc.scaleToDisplay);
}

TEST(WindowFit, ScalesDefaultsFitsTheDisplayAndKeepsAPositionOnlyWhereTheWholeWindowLands) {
    const ty::ScreenRect hd{0, 0, 1920, 1080};
    const ty::ScreenRect right{1920, 0, 2560, 1440};  // a second monitor right of the first
    // At 2x the defaults become 2560x1440 and are cut to 1920x1080. At 1.5x on the right monitor
    // they become 1920x1080, centred at x = 1920 + (2560 - 1920) / 2 = 2240 and y = (1440 - 1080)
    // / 2 = 180. A remembered 800x600 at 1120,480 ends exactly at 1920,1080 and stays; at y = 481
    // it ends at 1081 and is centred at 560,240.
    const struct {
        const char* name;
        int w, h;
        bool scale, pos;
        int x, y;
        float displayScale;
        ty::ScreenRect usable;
        int ew, eh;
        bool centred;
        int ex, ey;
    } cases[] = {
        {"defaults at 1x", 1280, 720, true, false, 0, 0, 1.0f, hd, 1280, 720, true, 320, 180},
        {"defaults at 2x, cut to the display", 1280, 720, true, false, 0, 0, 2.0f, hd, 1920, 1080, true, 0, 0},
        {"defaults at 1.5x", 1280, 720, true, false, 0, 0, 1.5f, right, 1920, 1080, true, 2240, 180},
        {"asked size is never scaled or cut, starts at the corner", 2400, 1500, false, false, 0, 0, 2.0f, hd, 2400, 1500, false, 0, 0},
        {"asked size past the edge at the remembered place", 1280, 720, false, true, 1000, 500, 1.0f, hd, 1280, 720, true, 320, 180},
        {"remembered just fitting in the corner", 800, 600, false, true, 1120, 480, 1.0f, hd, 800, 600, false, 1120, 480},
        {"one pixel past the bottom", 800, 600, false, true, 1120, 481, 1.0f, hd, 800, 600, true, 560, 240},
        {"remembered on screen", 800, 600, false, true, 100, 50, 1.0f, hd, 800, 600, false, 100, 50},
        {"remembered on the second monitor", 800, 600, false, true, 2000, 100, 1.0f, right, 800, 600, false, 2000, 100},
        {"remembered bigger than the display", 2560, 1440, false, true, 0, 0, 1.0f, hd, 1920, 1080, false, 0, 0},
        {"monitor gone: off to the right", 800, 600, false, true, 2500, 100, 1.0f, hd, 800, 600, true, 560, 240},
        {"title bar above the top", 800, 600, false, true, 100, -30, 1.0f, hd, 800, 600, true, 560, 240},
        {"only a sliver left on screen", 800, 600, false, true, -780, 100, 1.0f, hd, 800, 600, true, 560, 240},
    };
    for (const auto& c : cases) {
        ty::WindowConfig wc;
        wc.width = c.w;
        wc.height = c.h;
        wc.scaleToDisplay = c.scale;
        wc.hasPosition = c.pos;
        wc.x = c.x;
        wc.y = c.y;
        const ty::ScreenRect r = ty::FitWindow(wc, c.displayScale, c.usable);
        EXPECT_EQ(r.w, c.ew) << c.name;
        EXPECT_EQ(r.h, c.eh) << c.name;
        // The flag is checked apart from x and y because they can agree while it differs: defaults
        // at 2x and a remembered window bigger than the display both land at 0,0, but only the
        // first is centred.
        EXPECT_EQ(r.centred, c.centred) << c.name;
        EXPECT_EQ(r.x, c.ex) << c.name;
        EXPECT_EQ(r.y, c.ey) << c.name;
    }
}

// A window manager with title bars puts a new window's frame where it is asked to and reports
// the client area 1 px right and 22 px down from there. Start after start the window must open
// where it was closed, not creep by the borders.
TEST(WindowPosition, RoundTripThroughAWindowManagerWithBordersDoesNotCreep) {
    const ty::ScreenRect hd{0, 0, 1920, 1080};
    // The order is top, then left. -1 stands for borders that are not known, and the simulation
    // below counts them as 0.
    const struct {
        const char* name;
        int top, left;
    } wms[] = {{"title bar and 1 px border", 22, 1}, {"no decorations", 0, 0}, {"borders unknown", -1, -1}};
    for (const auto& wm : wms) {
        SCOPED_TRACE(wm.name);
        ty::WindowState saved{800, 600, true, 300, 200, false};
        // Any error adds up from start to start. With the title bar, keeping the client position
        // would save 301,222 after the first start and 302,244 after the second.
        for (int start = 0; start < 5; ++start) {
            ty::WindowConfig wc;
            ty::ChooseWindowConfig(wc, &saved, {});
            const ty::ScreenRect r = ty::FitWindow(wc, 1.0f, hd);
            // 800x600 at 300,200 lies wholly on the display, so the position must be used; a
            // centred window would make the comparison below pointless.
            ASSERT_FALSE(r.centred);
            // The frame goes where asked; the client area is inside the borders.
            const int clientX = r.x + std::max(wm.left, 0), clientY = r.y + std::max(wm.top, 0);
            // Takes the borders off again: a client area at 301,222 with top 22 and left 1 gives
            // the frame at 300,200, which is where the next start asks to be.
            const ty::WindowState frame = ty::FramePosition(clientX, clientY, wm.top, wm.left);
            saved.x = frame.x;
            saved.y = frame.y;
            EXPECT_EQ(saved.x, 300) << "start " << start;
            EXPECT_EQ(saved.y, 200) << "start " << start;
        }
    }
}

// --fullscreen (or a --window size) given once changes that start only: what was remembered
// before stays the state to save unless the player toggles it.
TEST(WindowChoice, TheRequestDoesNotBecomeTheRememberedFullscreen) {
    ty::WindowState windowed{1600, 900, true, 50, 60, false};
    ty::WindowState full{1600, 900, true, 50, 60, true};
    // fullscreen is how this start opens; without is what would be saved if the player never
    // toggles. They differ exactly where the request overrode the start: --window over a
    // fullscreen start opens windowed but still remembers fullscreen.
    const struct {
        const char* name;
        const ty::WindowState* remembered;
        ty::WindowRequest request;
        bool fullscreen, without;
    } cases[] = {
        {"--fullscreen over a windowed start", &windowed, {0, 0, true}, true, false},
        {"--fullscreen with nothing remembered", nullptr, {0, 0, true}, true, false},
        {"--window over a fullscreen start", &full, {1024, 768, false}, false, true},
        {"no request", &full, {}, true, true},
    };
    for (const auto& c : cases) {
        ty::WindowConfig wc;
        ty::ChooseWindowConfig(wc, c.remembered, c.request);
        EXPECT_EQ(wc.fullscreen, c.fullscreen) << c.name;
        EXPECT_EQ(wc.fullscreenWithoutRequest, c.without) << c.name;
    }
}

TEST(DisplayScale, FromDpiElseGdkScaleInQuarterStepsDown) {
    // The scale is dpi / 96 rounded down to a quarter and held between 1 and 4: 110 gives 1.14 and
    // so 1, 120 gives 1.25, 1000 gives 10.4 and so 4. A known dpi beats the GDK value, as 144 with
    // "1" shows. Only a dpi of 0 turns to GDK, where junk or a negative number means 1.
    const struct {
        float dpi;
        const char* gdk;
        float scale;
    } cases[] = {
        {96.0f, nullptr, 1.0f},  {110.0f, nullptr, 1.0f}, {120.0f, nullptr, 1.25f},
        {144.0f, "1", 1.5f},     {192.0f, nullptr, 2.0f}, {1000.0f, nullptr, 4.0f},
        {40.0f, nullptr, 1.0f},  {0.0f, "2", 2.0f},       {0.0f, "", 1.0f},
        {0.0f, "junk", 1.0f},    {0.0f, "-3", 1.0f},      {0.0f, nullptr, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ty::DisplayScaleOf(c.dpi, c.gdk), c.scale) << c.dpi << " " << (c.gdk ? c.gdk : "null");
}

}  // namespace
}  // namespace tytest
