#pragma once
// The engine log: plain lines in the order they happen, at four levels. Info lines are written
// as given; the others carry the prefixes "debug: ", "warning: " and "error: ". Lines go to every
// sink: the console (stderr, or stdout for scenario runs), the log file in the data directory,
// the sinks added by code, and an in-memory capture when a test or scenario run asked for one.
// In the file each line starts with the seconds since the program started: "[    12.345] text".
//
// The console and the file show a line repeated in a row once, followed by one "last line
// repeated N times" line (as syslog does), so a state that logs every physics step cannot flood
// them. Sinks and the capture still see every line.
#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <string>

namespace ty {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;  // as printed, with its prefix
};

// The captured lines, indexed from the first line since program start (or ClearCapture).
// Repeats in a row are held once, so a flood costs nothing; past the bound the oldest held
// lines are dropped, and their indices then read as an empty info line.
class LogCapture {
public:
    size_t size() const { return total_; }
    bool empty() const { return total_ == 0; }
    const LogLine& operator[](size_t i) const;
    const LogLine& back() const { return (*this)[total_ - 1]; }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LogLine;
        using difference_type = std::ptrdiff_t;
        using pointer = const LogLine*;
        using reference = const LogLine&;
        Iterator(const LogCapture* c, size_t i) : c_(c), i_(i) {}
        reference operator*() const { return (*c_)[i_]; }
        pointer operator->() const { return &(*c_)[i_]; }
        Iterator& operator++() { ++i_; return *this; }
        Iterator operator++(int) { Iterator t = *this; ++i_; return t; }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }
    private:
        const LogCapture* c_;
        size_t i_;
    };
    // From the oldest line still held.
    Iterator begin() const;
    Iterator end() const { return Iterator(this, total_); }

    // Lines held apart (a run of repeats counts once).
    size_t heldRuns() const { return runs_.size(); }

private:
    friend class Log;
    struct Run {
        size_t first;
        size_t count;
        LogLine line;
    };
    void Add(const LogLine& line, size_t maxRuns);
    void Clear();
    std::deque<Run> runs_;
    size_t total_ = 0;
};

class Log {
public:
    static void Debug(const std::string& text);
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
    // The least level the console shows (default Warning; --verbose shows everything).
    static void SetConsoleLevel(LogLevel least);
    // Appends to this file (created with its directory); empty closes it. Past `rotateBytes`
    // the file becomes FILE.1 (an older FILE.1 becomes FILE.2) and a new one is started.
    static constexpr size_t kRotateBytes = 4u << 20;
    static bool SetFile(const std::string& path, size_t rotateBytes = kRotateBytes);
    // The least level the file keeps (default Info).
    static void SetFileLevel(LogLevel least);
    // Writes out a pending "repeated" line on the console and in the file.
    static void Flush();

    // The in-memory capture is off by default: only tests and scenario runs keep lines.
    static constexpr size_t kCaptureRuns = 50000;
    static void SetCapture(bool enabled, size_t maxRuns = kCaptureRuns);
    // Writing is thread-safe. The capture is read on the main thread; a worker logging while it
    // is being read races with the reader, so concurrent readers should use a sink instead.
    static const LogCapture& Captured();
    static void ClearCapture();
    // Errors since program start (or ClearCapture), counted whether or not lines are captured.
    static size_t errorCount();
};

}  // namespace ty
