/*
 * Records the time between frame starts and condenses it into median, 95th percentile, maximum and
 * CPU cost per frame. After Enable, each MarkFrameStart adds one interval to shared state, which
 * Summarize reads and Report formats. The time to the first presented frame is kept whether or not
 * recording is enabled.
 */
#include "platform/render/FrameStats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace ty::FrameStats {

namespace {
using Clock = std::chrono::steady_clock;
// Taken while the program's statics are set up, which is as close to exec as we get from inside.
const Clock::time_point g_programStart = Clock::now();

bool g_enabled = false;
bool g_haveLast = false;
Clock::time_point g_last;
double g_firstFrameMs = -1;
std::vector<float> g_intervalsMs;
double g_cpuAtFirstMs = -1;  // process CPU time when the first measured interval began

// Counts the CPU time of all the process's threads, so a frame's share can exceed its wall time.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

void Enable() { g_enabled = true; }
bool IsEnabled() { return g_enabled; }

void Clear() {
    g_intervalsMs.clear();
    // The CPU baseline restarts with the intervals, because Summarize divides one by the count of
    // the other. At -1, MarkFrameStart takes it later.
    g_cpuAtFirstMs = g_enabled ? CpuMs() : -1;
}

// Forgets the previous start, so the pause between two runs is not recorded as one long frame.
void BeginRun() { g_haveLast = false; }

void MarkFrameStart() {
    if (!g_enabled) return;
    const Clock::time_point now = Clock::now();
    if (g_haveLast) g_intervalsMs.push_back(static_cast<float>(Ms(now - g_last)));
    g_last = now;
    g_haveLast = true;
    if (g_cpuAtFirstMs < 0) g_cpuAtFirstMs = CpuMs();
}

void MarkPresented() {
    // Negative means not yet set, so later calls leave the first value alone.
    if (g_firstFrameMs < 0) g_firstFrameMs = Ms(Clock::now() - g_programStart);
}

Summary Summarize() {
    Summary s;
    s.firstFrameMs = g_firstFrameMs;
    rusage ru{};
    // Linux reports ru_maxrss in KiB, hence the division to MiB.
    if (getrusage(RUSAGE_SELF, &ru) == 0) s.peakRssMiB = static_cast<double>(ru.ru_maxrss) / 1024.0;
    s.frames = g_intervalsMs.size();
    // Returning here avoids dividing by zero frames and indexing an empty list.
    if (s.frames == 0) return s;
    s.cpuMsPerFrame = (CpuMs() - g_cpuAtFirstMs) / static_cast<double>(s.frames);
    // Sorts a copy, leaving the recorded order as it was.
    std::vector<float> v = g_intervalsMs;
    std::sort(v.begin(), v.end());
    // Nearest rank: the value at or below which the share of frames lies.
    auto rank = [&](double q) {
        // Adding just under 1 rounds up while forgiving tiny floating-point excess. With 10
        // frames, 0.95 gives 10.499999, so rank 10, and 0.5 gives rank 5.
        const size_t i = static_cast<size_t>(q * static_cast<double>(v.size()) + 0.999999);
        return static_cast<double>(v[std::clamp<size_t>(i, 1, v.size()) - 1]);
    };
    s.medianMs = rank(0.5);
    s.p95Ms = rank(0.95);
    s.maxMs = v.back();
    return s;
}

std::string Report() {
    const Summary s = Summarize();
    char first[48] = "none drawn";
    if (s.firstFrameMs >= 0) std::snprintf(first, sizeof first, "%.0f ms", s.firstFrameMs);
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame-stats: %zu frames, median %.2f ms, p95 %.2f ms, max %.2f ms, cpu %.2f ms/frame, "
                  "first frame %s, peak RSS %.1f MiB",
                  s.frames, s.medianMs, s.p95Ms, s.maxMs, s.cpuMsPerFrame, first, s.peakRssMiB);
    return line;
}

}  // namespace ty::FrameStats
