/*
 * Sends each log line to the console, a rotating file, an in-memory capture and registered sinks.
 * Write adds the level prefix, then offers the line to each target under one lock. Console and
 * file have their own least level and their own Collapser, which replaces runs of equal lines with
 * a count; capture and sinks get lines of every level. Settings and counters live in one shared
 * LogState.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace ty {

namespace {

// The file's lines start with the seconds since the program started ("[    12.345] "), so a
// report read later tells what happened when.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

std::string FileStamp() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%10.3f] ", seconds);
    return stamp;
}

// A run this long is reported even while it goes on, so a flood shows up in a file being read.
constexpr size_t kRepeatReportEvery = 10000;

std::string RepeatedText(size_t n) { return "last line repeated " + std::to_string(n) + " times"; }

// Holds back lines equal to the one written before; writes the count when the run ends.
struct Collapser {
    // False until a line has been written, so a first line that happens to equal the default value
    // of last still comes out.
    bool any = false;
    LogLine last{LogLevel::Info, {}};
    size_t pending = 0;

    template <class Out>
    void Put(const LogLine& line, Out&& out) {
        // Four equal lines and then another come out as the line, "last line repeated 3 times",
        // then the new line. Draining at the threshold zeroes the count but keeps last, so 25001
        // equal lines give the line, two reports of 10000 and a final 5000.
        if (any && line.level == last.level && line.text == last.text) {
            if (++pending >= kRepeatReportEvery) Drain(out);
            return;
        }
        Drain(out);
        any = true;
        last = line;
        out(line.text);
    }
    template <class Out>
    void Drain(Out&& out) {
        if (pending) out(RepeatedText(pending));
        pending = 0;
    }
    // Forgets the last line, so the next one is written in full to a new target even if it
    // repeats.
    void Reset() {
        any = false;
        pending = 0;
    }
};

struct LogState {
    // Recursive: a sink may log (its line is delivered after the current one).
    std::recursive_mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;

    bool console = true;
    bool toStdout = false;
    LogLevel consoleLeast = LogLevel::Warning;
    Collapser consoleRepeats;

    std::ofstream file;
    std::string filePath;
    size_t fileBytes = 0;
    size_t rotateBytes = Log::kRotateBytes;
    LogLevel fileLeast = LogLevel::Info;
    Collapser fileRepeats;

    bool capture = false;
    size_t captureRuns = Log::kCaptureRuns;
    LogCapture captured;
    size_t errors = 0;

    // Writes counts still held back at exit; the file member is still open while this body runs.
    ~LogState() { FlushAll(); }

    void ConsoleOut(const std::string& text) {
        FILE* out = toStdout ? stdout : stderr;
        std::fwrite(text.data(), 1, text.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
    void FileOut(const std::string& text) {
        if (!file.is_open()) return;
        const std::string line = FileStamp() + text;
        // The 1 is the newline: with a limit of 100 and 90 bytes written, a 10-byte line makes 101
        // and rotates. An empty file is never rotated, so a line longer than the limit still gets
        // written.
        if (fileBytes > 0 && fileBytes + line.size() + 1 > rotateBytes) Rotate();
        if (!file.is_open()) return;
        file << line << '\n';
        file.flush();
        fileBytes += line.size() + 1;
    }
    // Shifts from the oldest end, so no step overwrites a file still needed: ".2" goes, ".1"
    // becomes ".2", the current file becomes ".1". File system errors are ignored here.
    void Rotate() {
        file.close();
        std::error_code ec;
        const std::string one = filePath + ".1", two = filePath + ".2";
        std::filesystem::remove(two, ec);
        if (std::filesystem::exists(one, ec)) std::filesystem::rename(one, two, ec);
        std::filesystem::rename(filePath, one, ec);
        file.open(filePath, std::ios::trunc);
        fileBytes = 0;
    }
    void FlushAll() {
        if (console) consoleRepeats.Drain([this](const std::string& t) { ConsoleOut(t); });
        fileRepeats.Drain([this](const std::string& t) { FileOut(t); });
    }
};

// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& L() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug: ";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

// --- capture ---

const LogLine& LogCapture::operator[](size_t i) const {
    // upper_bound finds the first run starting after i, and the run before it may hold i. With
    // runs starting at 0 (three lines) and 3, index 2 steps back to the first. Dropped or future
    // indexes give an empty Info line.
    static const LogLine dropped{LogLevel::Info, {}};
    auto it = std::upper_bound(runs_.begin(), runs_.end(), i,
                               [](size_t v, const Run& r) { return v < r.first; });
    if (it == runs_.begin()) return dropped;
    --it;
    return i < it->first + it->count ? it->line : dropped;
}

LogCapture::Iterator LogCapture::begin() const {
    return Iterator(this, runs_.empty() ? total_ : runs_.front().first);
}

void LogCapture::Add(const LogLine& line, size_t maxRuns) {
    if (!runs_.empty() && runs_.back().line.level == line.level && runs_.back().line.text == line.text) {
        ++runs_.back().count;
    } else {
        // total_ also counts dropped lines, so indexes stay stable: with two runs allowed, A A B C
        // drops both A lines and begin() starts at 2.
        runs_.push_back({total_, 1, line});
        while (runs_.size() > maxRuns) runs_.pop_front();
    }
    ++total_;
}

void LogCapture::Clear() {
    runs_.clear();
    total_ = 0;
}

// --- log ---

void Log::Debug(const std::string& text) { Write(LogLevel::Debug, text); }
void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    LogLine line{level, Prefix(level) + text};
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (level == LogLevel::Error) ++s.errors;
    if (s.capture) s.captured.Add(line, s.captureRuns);
    // Lines below the level never reach the Collapser, so they do not break a run of equal lines
    // above it.
    if (s.console && level >= s.consoleLeast)
        s.consoleRepeats.Put(line, [&s](const std::string& t) { s.ConsoleOut(t); });
    if (s.file.is_open() && level >= s.fileLeast)
        s.fileRepeats.Put(line, [&s](const std::string& t) { s.FileOut(t); });
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    // A sink removed during this loop still gets the current line.
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

// Write holds the lock while sinks run, so a call from another thread waits for a delivery in
// progress.
void Log::RemoveSink(int id) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsole(bool enabled, bool toStdout) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // Must precede the change of stream, so the held count lands under the line it belongs to.
    if (s.console) s.consoleRepeats.Drain([&s](const std::string& t) { s.ConsoleOut(t); });
    s.consoleRepeats.Reset();
    s.console = enabled;
    s.toStdout = toStdout;
}

void Log::SetConsoleLevel(LogLevel least) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.consoleLeast = least;
}

bool Log::SetFile(const std::string& path, size_t rotateBytes) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.fileRepeats.Drain([&s](const std::string& t) { s.FileOut(t); });
    s.fileRepeats.Reset();
    if (s.file.is_open()) s.file.close();
    s.filePath = path;
    s.rotateBytes = std::max<size_t>(rotateBytes, 1);
    s.fileBytes = 0;
    if (path.empty()) return true;
    std::error_code ec;
    auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    s.file.open(path, std::ios::app);
    if (!s.file.is_open()) return false;
    // Appending continues an earlier run's file, so its size counts towards the limit.
    const auto size = std::filesystem::file_size(path, ec);
    s.fileBytes = ec ? 0 : static_cast<size_t>(size);
    // A file already past the limit (from an earlier run) is rotated before the first line.
    if (s.fileBytes >= s.rotateBytes) s.Rotate();
    return s.file.is_open();
}

void Log::SetFileLevel(LogLevel least) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.fileLeast = least;
}

void Log::Flush() {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.FlushAll();
}

void Log::SetCapture(bool enabled, size_t maxRuns) {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.capture = enabled;
    s.captureRuns = std::max<size_t>(maxRuns, 1);
    if (!enabled) s.captured.Clear();
}

// Returns the live store, not a copy, so later lines and ClearCapture change what the reference
// shows.
const LogCapture& Log::Captured() { return L().captured; }

void Log::ClearCapture() {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.captured.Clear();
    s.errors = 0;
}

size_t Log::errorCount() {
    auto& s = L();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.errors;
}

}  // namespace ty
