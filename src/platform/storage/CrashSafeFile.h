#pragma once
// Files that must survive a crash at any moment: a small file is replaced so that a crash leaves
// either the old content or the new one, never a torn mix (write a temp file beside it, fsync,
// rename over the target, fsync the directory); a damaged file is moved aside without ever
// replacing an earlier copy. Files are read by FileRead's bounded reader.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/FileRead.h"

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
// Where ReplaceFileAtomically writes before the rename: "<path>.tmp-<pid>-<n>", a name no other
// writer (another thread, another process) uses at the same time.
std::string TempPathOf(const std::string& path);
// Temp files of `path` left beside it by writes that were cut short (a crash, a kill).
std::vector<std::string> TempFilesOf(const std::string& path);
// Removes them; only for a writer that knows no other one is at work (it holds the lock).
void RemoveTempFiles(const std::string& path);

// Moves a file to "<path>.corrupt-<UTC time>[-N]", never over an earlier copy.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error);
bool PathExists(const std::string& path);

}  // namespace ty
