#pragma once
// Files that must survive a crash at any moment: a small file is replaced so that a crash leaves
// either the old content or the new one, never a torn mix (write a temp file beside it, fsync,
// rename over the target, fsync the directory); a file is read whole with a size limit checked
// before reading; a damaged file is moved aside without ever replacing an earlier copy.
#include <cstddef>
#include <string>

namespace ty {

enum class ReplaceOutcome { Replaced, NotReplaced, ReplacedDirectoryNotSynced };

// NotReplaced: the old file is unchanged and the temp file removed. ReplacedDirectoryNotSynced:
// the new content is in place but its name may not survive a crash yet (file systems that cannot
// sync a directory at all count as synced). `error` says which step failed ("rename: ...").
// With `makeParents` missing parent directories are created; else their absence fails.
ReplaceOutcome ReplaceFileAtomically(const std::string& path, const std::string& data, std::string& error,
                                     bool makeParents = false);
// The same with parents made, true when the content was replaced (a directory that could not be
// synced is ignored).
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string& error);
// Durability tests: called with the target after every rename ReplaceFileAtomically makes, so a
// test can see each state a kill right after that rename would leave on disk. Null: none.
void SetRenameObserver(void (*observer)(const std::string& path));
// Where ReplaceFileAtomically writes before the rename ("<path>.tmp").
std::string TempPathOf(const std::string& path);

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

// Moves a file to "<path>.corrupt-<UTC time>[-N]", never over an earlier copy.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error);
bool PathExists(const std::string& path);

}  // namespace ty
