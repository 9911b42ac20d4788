// 10,000 analytics events appended to the JSON-lines file (no upload), each timed on its own;
// prints the median and the 99th percentile. Goal: median under 20 µs an event. The directory
// is made in the current working directory (normally the build tree), so it is the real disk.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Settings.h"
#include "platform/services/Analytics.h"

namespace fs = std::filesystem;
using ty::analytics::Analytics;

int main() {
    std::string tmpl = (fs::current_path() / "bench-analytics-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    ty::Settings::Declare("analytics", std::string("on"));
    ty::Settings::Declare("analytics_url", std::string());
    Analytics::Start(tmpl);
    Analytics::SetUserProperty(ty::analytics::kUserPropertySignUpMethod, "Google");
    Analytics::SetUserId("uber_user_510");

    const int n = 10000;
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("USER_HAS_COMPLETED_LEVEL" + std::to_string(i % 24));
    std::vector<double> us(n);
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        Analytics::LogEvent(names[i]);
        us[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    const auto s0 = std::chrono::steady_clock::now();
    Analytics::Stop();
    const double stopMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count();

    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double v : us) total += v;
    std::printf("analytics append: %d events, median %.2f us, p99 %.2f us, max %.1f us, mean %.2f us; "
                "stop (flush) %.2f ms (goal: median < 20 us)\n",
                n, sorted[n / 2], sorted[n * 99 / 100], sorted.back(), total / n, stopMs);
    std::error_code ec;
    fs::remove_all(tmpl, ec);
    return 0;
}
