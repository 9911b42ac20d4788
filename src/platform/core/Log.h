#pragma once
// The engine log: plain lines in the order they happen. Info lines are written as given;
// warnings and errors carry the prefixes "warning: " and "error: ". Lines go to every sink:
// stderr (or stdout, for scenario runs), the log file in the data directory, and an in-memory
// capture for tests and the scenario runner.
#include <functional>
#include <string>
#include <vector>

namespace ty {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;  // as printed, with its prefix
};

class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Sinks. A sink receives each printed line (with prefix, without newline).
    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Writes to stderr by default; scenario runs send lines to stdout instead.
    static void SetConsole(bool enabled, bool toStdout = false);
    // Appends to this file (created with its directory); empty closes it.
    static bool SetFile(const std::string& path);

    // Writing is thread-safe. The capture is read on the main thread; a worker logging while it
    // is being read races with the reader, so concurrent readers should use a sink instead.
    // In-memory capture of every line since program start (or the last ClearCapture).
    static const std::vector<LogLine>& Captured();
    static void ClearCapture();
    static size_t errorCount();
};

}  // namespace ty
