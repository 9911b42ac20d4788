#pragma once
// An append-only file of text lines, buffered in memory and written on Flush (or when the buffer
// grows large), rotated when it would pass a size: the full file becomes NAME.1 (replacing the
// older one) and a new NAME starts, so at most two files are kept. Thread-safe: one thread
// appends while another flushes on a timer.
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace ty {

class JsonLinesFile {
public:
    ~JsonLinesFile();
    // Opens (creating the directory) for appending; false with error() when it cannot.
    bool Open(const std::string& path, size_t rotateBytes);
    // `line` without its newline. Ignored while closed.
    void Append(std::string_view line);
    // Writes the buffer out; false (and the reason in error()) on a write failure.
    bool Flush();
    void Close();  // flushes
    bool isOpen() const;
    std::string error() const;

private:
    bool FlushLocked();
    void RotateLocked();

    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string buffer_;
    size_t rotateBytes_ = 0;
    size_t size_ = 0;  // bytes in the current file, buffered ones included
    std::string error_;
};

}  // namespace ty
