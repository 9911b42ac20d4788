// Kill test at scale: the real program credits coins again and again (each credit saves the
// store) and is killed with SIGKILL at a random moment, KILLS times in one data directory. After
// every kill the preference file must load (never moved aside as damaged) and the balance must
// never go back. Not a test: run it by hand (bench_kill_saving_game [KILLS] [PROGRAM]).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/CrashSafeFile.h"
#include "KillRun.h"
#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Returns -1 for a file that cannot be read and 0 for a readable one without the key, so a store
// with no coins yet does not count as damage.
int Coins(const fs::path& prefs, std::string& error) {
    std::map<std::string, ty::PrefStore::Value> values;
    if (!ty::PrefStore::ReadFile(prefs.string(), values, error)) return -1;
    auto it = values.find("coins");
    return it == values.end() ? 0 : std::get<int32_t>(it->second);
}

bool AnyCorruptCopy(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::string program = killrun::Program(argc, argv);
    const fs::path dir = fs::temp_directory_path() / ("truckyard-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path scenario = dir / "credit.scn", prefs = dir / "data" / "prefs.json";
    {
        std::ofstream s(scenario);
        s << "launch\nwait-until MainMenu.MainPanel active 10\nframes 2\n";
        for (int i = 0; i < 5000; ++i) s << "call CashManager.CashCredit 1\n";
    }

    // Calibration: how long until the first credit reaches the disk, and how long a credit takes.
    const auto t0 = Clock::now();
    const pid_t pid = killrun::Spawn(program, scenario, dir / "data");
    while (!fs::exists(prefs) && Clock::now() - t0 < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double firstSave = std::chrono::duration<double>(Clock::now() - t0).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string error;
    int last = Coins(prefs, error);
    if (last < 0) {
        std::fprintf(stderr, "kill: the calibration run left no readable store: %s\n", error.c_str());
        return 2;
    }
    const double perCredit = 0.3 / std::max(1, last);
    std::printf("calibration: first save after %.0f ms, then %.2f ms a credit (%d credits in 300 ms)\n",
                firstSave * 1000, perCredit * 1000, last);

    // Kill anywhere from the start (loading the store) to well into the credits.
    std::mt19937 rng(20261224);
    std::uniform_real_distribution<double> when(0.0, firstSave + 0.25);
    int failures = 0, insideSave = 0, advanced = 0, duringStart = 0;
    std::vector<double> loadMs;
    const auto start = Clock::now();
    for (int k = 0; k < kills; ++k) {
        const double delay = when(rng);
        if (!killrun::RunAndKill(program, scenario, dir / "data", delay, k)) {
            ++failures;
            continue;
        }
        insideSave += !ty::TempFilesOf((dir / "data" / "prefs.json").string()).empty();
        duringStart += delay < firstSave;
        const auto r0 = Clock::now();
        const int coins = Coins(prefs, error);
        loadMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - r0).count());
        if (coins < 0 || AnyCorruptCopy(dir / "data")) {
            std::printf("kill %d after %.1f ms: the store is damaged: %s\n", k, delay * 1000, error.c_str());
            ++failures;
            break;
        }
        if (coins < last) {
            std::printf("kill %d: the balance went back from %d to %d\n", k, last, coins);
            ++failures;
        }
        advanced += coins > last;
        last = coins;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(loadMs.begin(), loadMs.end());
    std::printf("kills: %d in %.0f s; %d during start-up, %d with a save cut short (temp file left), %d after a "
                "credit reached the disk; final balance %d; check load median %.2f ms; failures %d\n",
                kills, wall, duringStart, insideSave, advanced, last, loadMs.empty() ? 0.0 : loadMs[loadMs.size() / 2],
                failures);
    fs::remove_all(dir);
    return failures ? 1 : 0;
}
