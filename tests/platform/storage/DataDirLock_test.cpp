// One game per data directory: the lock is exclusive, tells who holds it, and dies with the
// process that held it (a kill leaves nothing stale). Writers that replace one file at the same
// time each use their own temp file, so the file is always one writer's whole content.
#include "platform/storage/DataDirLock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/CrashSafeFile.h"

namespace {

namespace fs = std::filesystem;
using ty::DataDirLock;

// Gives each test its own new directory, so locks and files of one test cannot meet those of
// another.
class DataDirLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ty-lock-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Both locks live in one process, so exclusion has to work between two objects and not just
// between processes; that is also why the holder named in the message is getpid().
TEST_F(DataDirLockTest, ASecondHolderIsRefusedWithTheFirstOnesProcess) {
    DataDirLock first, second;
    std::string error;
    ASSERT_EQ(first.Acquire(dir.string(), error), DataDirLock::Result::Locked) << error;
    EXPECT_TRUE(first.held());
    EXPECT_EQ(second.Acquire(dir.string(), error), DataDirLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(error, "another Truckyard is running with the data directory " + dir.string() + " (process " +
                         std::to_string(::getpid()) + "); quit that one first, or give this one another --data-dir");
    first.Release();
    // A refused object can be used again: the same `second` gets the lock once it is free.
    EXPECT_EQ(second.Acquire(dir.string(), error), DataDirLock::Result::Locked) << error;
}

TEST_F(DataDirLockTest, AKilledHolderLeavesNoStaleLock) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirLock lock;
        std::string error;
        const bool ok = lock.Acquire(dir.string(), error) == DataDirLock::Result::Locked;
        // Sent only after Acquire has returned, so the parent's blocking read below also waits
        // until the lock is taken.
        [[maybe_unused]] const ssize_t n = write(ready[1], ok ? "y" : "n", 1);
        pause();
        // _exit skips destructors and the test framework's own ending, which belong to the parent.
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    DataDirLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(dir.string(), error), DataDirLock::Result::HeldElsewhere);
    EXPECT_NE(error.find("(process " + std::to_string(child) + ")"), std::string::npos) << error;
    // SIGKILL cannot be caught, so no destructor in the child gets to release the lock.
    kill(child, SIGKILL);
    // Waits until the child is really gone; without it the Acquire below could run while the lock
    // is still held.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(fs::exists(dir / DataDirLock::kFileName)) << "the file stays; the lock went";
    EXPECT_EQ(lock.Acquire(dir.string(), error), DataDirLock::Result::Locked) << error;
}

TEST_F(DataDirLockTest, AMissingDirectoryIsAFailureNotAHolder) {
    DataDirLock lock;
    std::string error;
    // Failed is kept apart from HeldElsewhere, so that a bad path is not reported as a second
    // running game.
    EXPECT_EQ(lock.Acquire((dir / "gone").string(), error), DataDirLock::Result::Failed);
    EXPECT_NE(error.find("cannot open the lock file"), std::string::npos) << error;
}

// Two writers replace the same file over and over: with one shared temp name one would rename
// the other's half-written temp file into place.
TEST_F(DataDirLockTest, ConcurrentReplacesNeverMixTheirContent) {
    const std::string path = (dir / "prefs.json").string();
    const std::string a(64 * 1024, 'a'), b(64 * 1024, 'b');
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& content) {
        for (int i = 0; i < 150; ++i) {
            std::string error;
            if (ty::ReplaceFileAtomically(path, content, error) == ty::ReplaceOutcome::NotReplaced) ++failures;
        }
    };
    // Only the reader thread touches this until it is joined, so it needs no mutex.
    std::vector<std::string> seen;
    std::thread reader([&] {
        while (!stop) {
            std::ifstream in(path, std::ios::binary);
            // Until the first replace is done there is no file to open.
            if (!in) continue;
            std::stringstream s;
            s << in.rdbuf();
            const std::string text = s.str();
            if (text != a && text != b) seen.push_back(text.substr(0, 8) + "... (" + std::to_string(text.size()) + " bytes)");
        }
    });
    std::thread one(writer, a), two(writer, b);
    one.join();
    two.join();
    // Set after both writers are joined, so the reader runs alongside them to the end.
    stop = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    // The message is built only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(seen.empty()) << seen.size() << " mixed reads, e.g. " << seen.front();
    EXPECT_TRUE(ty::TempFilesOf(path).empty());
    // Two calls for one path give two names, even within a single process.
    EXPECT_NE(ty::TempPathOf(path), ty::TempPathOf(path));
}

}  // namespace
