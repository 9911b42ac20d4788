#include "platform/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace ty {

namespace {
struct LogState {
    // Recursive: a sink may log (its line is delivered after the current one).
    std::recursive_mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    bool console = true;
    bool toStdout = false;
    std::ofstream file;
    std::vector<LogLine> captured;
    size_t errors = 0;
};
LogState& L() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    LogLine line{level, level == LogLevel::Warning ? "warning: " + text
                        : level == LogLevel::Error ? "error: " + text
                                                   : text};
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (level == LogLevel::Error) ++s.errors;
    s.captured.push_back(line);
    if (s.console) {
        FILE* out = s.toStdout ? stdout : stderr;
        std::fwrite(line.text.data(), 1, line.text.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
    if (s.file.is_open()) {
        s.file << line.text << '\n';
        s.file.flush();
    }
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsole(bool enabled, bool toStdout) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.console = enabled;
    s.toStdout = toStdout;
}

bool Log::SetFile(const std::string& path) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    std::error_code ec;
    auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

const std::vector<LogLine>& Log::Captured() { return L().captured; }

void Log::ClearCapture() {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.captured.clear();
    s.errors = 0;
}

size_t Log::errorCount() {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.errors;
}

}  // namespace ty
