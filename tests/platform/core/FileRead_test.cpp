// Every file the game reads goes through one bounded reader: it refuses what is not a regular
// file without waiting on it, and what is larger than the caller's bound, before and while reading.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/Settings.h"
#include "platform/core/FileRead.h"

namespace fs = std::filesystem;

namespace {

class BoundedRead : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ty-bounded-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

const Case kCases[] = {
    {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    {"symlink to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
    {"character device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "not a regular file"},
    {"over the bound", [](const fs::path& p) { std::ofstream(p) << std::string(ty::kMaxTextFileBytes + 1, ' '); },
     "larger than 4194304 bytes"},
    {"absent", [](const fs::path&) {}, "no such file"},
};

// The reader itself, and the settings file read through it like every other file of the game.
TEST_F(BoundedRead, RefusesWhatIsNotAWholeRegularFileWithinTheBound) {
    const struct {
        const char* name;
        std::function<bool(const std::string&, std::string&)> read;
    } readers[] = {
        {"ReadBoundedFile", [](const std::string& p, std::string& e) {
             std::string text = "old";
             return ty::ReadBoundedFile(p, text, e);
         }},
        {"Settings::LoadFile", [](const std::string& p, std::string& e) { return ty::Settings::LoadFile(p, e); }},
    };
    for (const auto& reader : readers)
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.name);
            const fs::path p = dir / "file";
            fs::remove(p);
            c.make(p);
            std::string error;
            EXPECT_FALSE(reader.read(p.string(), error));
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    std::ofstream(dir / "exact") << std::string(64, 'x');
    std::string text, error;
    EXPECT_TRUE(ty::ReadBoundedFile((dir / "exact").string(), text, error, 64)) << error;
    EXPECT_EQ(text.size(), 64u);
    EXPECT_FALSE(ty::ReadBoundedFile((dir / "exact").string(), text, error, 63));
}

}  // namespace
