// What the kill benchmarks share: the program to start, starting it on a scenario with its output
// thrown away, and killing it after a delay.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace killrun {

// argv[2], else the truckyard built beside this benchmark.
inline std::string Program(int argc, char** argv) {
    std::error_code ec;
    return argc > 2 ? argv[2]
                    : (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "truckyard")
                          .string();
}

inline pid_t Spawn(const std::string& program, const std::filesystem::path& scenario,
                   const std::filesystem::path& dataDir) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(program.c_str(), program.c_str(), "--headless", "--scenario", scenario.c_str(), "--data-dir",
          dataDir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Starts the program, kills it after `delay` seconds; false (and a line) when it ended by itself.
inline bool RunAndKill(const std::string& program, const std::filesystem::path& scenario,
                       const std::filesystem::path& dataDir, double delay, int k) {
    const pid_t pid = Spawn(program, scenario, dataDir);
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    std::printf("kill %d: the program ended by itself (status %d)\n", k, status);
    return false;
}

}  // namespace killrun
