// Crash safety of Save: a child process saves state after state and is killed with SIGKILL at
// random moments; after every kill the file must hold one complete saved state.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/storage/CrashSafeFile.h"
#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using ty::PrefStore;

namespace {

constexpr int kDerivedKeys = 50;

// Every value follows from n, with strings of varying length so files differ in size.
void WriteState(PrefStore& s, int n) {
    s.SetInt("n", n);
    for (int j = 0; j < kDerivedKeys; ++j) {
        const std::string key = std::string("k").append(std::to_string(j));
        switch (j % 3) {
            case 0: s.SetInt(key, n * 31 + j); break;
            case 1: s.SetFloat(key, static_cast<float>(n) + 0.25f * static_cast<float>(j)); break;
            default:
                s.SetString(key, std::string(static_cast<size_t>((n + j) % 40), 'a' + j % 26) +
                                     std::to_string(n));
        }
    }
}

// Empty when `values` is exactly the state WriteState made for its own n.
std::string CheckState(const std::map<std::string, PrefStore::Value>& values, int& n) {
    PrefStore s;
    auto it = values.find("n");
    if (it == values.end() || !std::holds_alternative<int32_t>(it->second)) return "no n";
    n = std::get<int32_t>(it->second);
    WriteState(s, n);
    if (s.values() != values) return "values do not all belong to state " + std::to_string(n);
    return "";
}

// Saves state after state, telling the parent through `progress` after each completed save, so
// the parent can aim its kills among saves however slow the disk is at the moment.
[[noreturn]] void ChildSaveForever(const std::string& path, int progress) {
    PrefStore s;
    if (!s.Open(path)) _exit(2);
    int n = s.GetInt("n", -1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        WriteState(s, ++n);
        if (!s.Save()) _exit(3);
        const char tick = 1;
        if (write(progress, &tick, 1) != 1) _exit(5);
    }
    _exit(4);  // never killed: the parent has gone wrong
}

}  // namespace

TEST(PrefStoreCrash, KilledSaverAlwaysLeavesOneCompleteState) {
    char tmpl[] = "/tmp/ty-prefs-crash-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const std::string path = (dir / "prefs.json").string();
    {
        PrefStore s;
        ASSERT_TRUE(s.Open(path));
        WriteState(s, 0);
        ASSERT_TRUE(s.Save());
    }

    std::mt19937 rng(12345);
    // Kill after 0 to 2 completed saves, then somewhere inside the next one.
    std::uniform_int_distribution<int> savesBeforeKill(0, 2);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    const int kKills = 220;
    int lastN = 0, advanced = 0, tempSeen = 0;
    for (int round = 0; round < kKills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFds[0]);
            ChildSaveForever(path, pipeFds[1]);
        }
        close(pipeFds[1]);
        for (int k = savesBeforeKill(rng); k > 0; --k) {
            char tick;
            if (read(pipeFds[0], &tick, 1) != 1) break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver ended by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
            << ") in round " << round;
        if (!ty::TempFilesOf(path).empty()) ++tempSeen;

        std::map<std::string, PrefStore::Value> values;
        std::string error;
        ASSERT_TRUE(PrefStore::ReadFile(path, values, error)) << "round " << round << ": " << error;
        int n = -1;
        const std::string problem = CheckState(values, n);
        ASSERT_EQ(problem, "") << "round " << round;
        // Never older than what an earlier round already found on disk.
        ASSERT_GE(n, lastN) << "round " << round;
        if (n > lastN) ++advanced;
        lastN = n;
    }
    // The kills must really have landed among saves, not only before the first one.
    EXPECT_GT(advanced, kKills / 4) << "states saved: " << lastN;
    RecordProperty("states_saved", lastN);
    RecordProperty("kills_with_temp_file", tempSeen);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
