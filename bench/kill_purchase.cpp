// Kill test of purchases: the real program buys the seven trucks one after the other (each
// purchase takes the price and unlocks the truck) and is killed with SIGKILL at a random moment,
// KILLS times, each time from the same starting store. After every kill the preference file must
// load and the coins must match the trucks it owns: a price taken for a truck not owned, or a
// truck owned without its price, is a failure. Not a test: run it by hand
// (bench_kill_purchase [KILLS] [PROGRAM]).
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

#include <nlohmann/json.hpp>

#include "KillRun.h"
#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStartCoins = 1000000;

std::vector<int> Prices() {
    std::ifstream in(std::string(TY_SOURCE_ASSETS) + "/trucks.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<int> prices;
    for (const auto& t : doc.at("trucks")) prices.push_back(t.at("price").get<int>());
    return prices;
}

// Empty when the store's coins are the start less the prices of exactly the trucks it owns.
std::string Check(const fs::path& prefs, const std::vector<int>& prices, int& owned) {
    std::map<std::string, ty::PrefStore::Value> values;
    std::string error;
    owned = 0;
    if (!fs::exists(prefs)) return "";  // killed before the first save
    if (!ty::PrefStore::ReadFile(prefs.string(), values, error)) return "the store is damaged: " + error;
    auto coins = values.find("coins");
    if (coins == values.end()) return "";  // before the scenario's preferences were saved
    long long expected = kStartCoins;
    for (size_t i = 1; i < prices.size(); ++i) {
        auto t = values.find("truck" + std::to_string(i));
        if (t != values.end() && t->second == ty::PrefStore::Value(std::string("unlocked"))) {
            expected -= prices[i];
            ++owned;
        }
    }
    const int have = std::get<int32_t>(coins->second);
    if (have != expected)
        return "coins " + std::to_string(have) + " but the " + std::to_string(owned) + " trucks owned leave " +
               std::to_string(expected);
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 500;
    const std::string program = killrun::Program(argc, argv);
    const std::vector<int> prices = Prices();
    const fs::path dir = fs::temp_directory_path() / ("truckyard-kill-purchase-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path scenario = dir / "buy.scn", data = dir / "data", prefs = data / "prefs.json";
    {
        std::ofstream s(scenario);
        s << "set-pref coins int " << kStartCoins << "\nsetting ads manual\nlaunch\n"
          << "wait-until MainMenu.MainPanel active 10\nframes 2\ntap PlayButton\n";
        for (size_t i = 1; i < prices.size(); ++i)
            s << "call GarageManager.OnNextButtonClicked\ncall GarageManager.Equiped\nframes 1\n";
        s << "wait 100000\n";  // keeps running until killed
    }

    // Calibration: when the first and the last purchase reach the disk.
    auto t0 = Clock::now();
    fs::remove_all(data);
    const pid_t pid = killrun::Spawn(program, scenario, data);
    int owned = 0;
    double firstBuy = 0, lastBuy = 0;
    while (Clock::now() - t0 < std::chrono::seconds(30)) {
        const bool readable = Check(prefs, prices, owned).empty();
        const double now = std::chrono::duration<double>(Clock::now() - t0).count();
        if (readable && owned > 0 && firstBuy == 0) firstBuy = now;
        if (readable && owned == static_cast<int>(prices.size()) - 1) {
            lastBuy = now;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (lastBuy == 0) {
        std::fprintf(stderr, "kill: the calibration run never bought every truck\n");
        return 2;
    }
    std::printf("calibration: first truck bought %.1f ms, every truck %.1f ms after the start\n", firstBuy * 1000,
                lastBuy * 1000);

    // Kills aimed at the purchases: from a little before the first to a little after the last.
    std::mt19937 rng(20270102);
    const double span = std::max(lastBuy - firstBuy, 0.002);
    std::uniform_real_distribution<double> when(std::max(0.0, firstBuy - span), lastBuy + span);
    int failures = 0, mid = 0;
    std::vector<int> ownedAt(prices.size(), 0);
    const auto start = Clock::now();
    for (int k = 0; k < kills; ++k) {
        fs::remove_all(data);
        const double delay = when(rng);
        if (!killrun::RunAndKill(program, scenario, data, delay, k)) {
            ++failures;
            continue;
        }
        const std::string problem = Check(prefs, prices, owned);
        if (!problem.empty()) {
            std::printf("kill %d after %.1f ms: %s\n", k, delay * 1000, problem.c_str());
            ++failures;
            continue;
        }
        ++ownedAt[static_cast<size_t>(owned)];
        mid += owned > 0 && owned < static_cast<int>(prices.size()) - 1;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("kills: %d in %.0f s; %d between the first and the last purchase; trucks owned after a kill:", kills,
                wall, mid);
    for (size_t i = 0; i < ownedAt.size(); ++i) std::printf(" %zu:%d", i, ownedAt[i]);
    std::printf("; failures %d\n", failures);
    fs::remove_all(dir);
    return failures ? 1 : 0;
}
