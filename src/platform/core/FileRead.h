#pragma once
// The one way the game reads a file whole.
#include <cstddef>
#include <string>

namespace ty {

// Every file the game reads goes through here. A FIFO, a device or a socket is refused without
// waiting on it (so is a symlink to one), and a file over `maxBytes` is refused: checked before
// reading, and again while reading, for a file that grows meanwhile.
enum class ReadResult { Ok, Absent, IoError, TooLarge };
// Reads a regular file (or reports a directory as empty) up to `maxBytes`; `error` for the rest.
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);
// The game's own text files (settings, content, window state, scenario files) are far smaller.
constexpr size_t kMaxTextFileBytes = 4u << 20;
// ReadWholeFile for a file that must be there: false with the reason ("no such file", "not a
// regular file", "larger than N bytes", ...) for anything but a whole regular file.
bool ReadBoundedFile(const std::string& path, std::string& out, std::string& error,
                     size_t maxBytes = kMaxTextFileBytes);

}  // namespace ty
