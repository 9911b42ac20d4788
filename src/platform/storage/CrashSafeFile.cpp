/*
 * Replaces whole files by way of a temporary sibling, and moves damaged files to a time-stamped
 * name beside the original. ReplaceFileAtomically takes its scratch name from TempPathOf, and
 * TempFilesOf finds leftovers by the same marker, so the naming has to change in both together.
 * Failures come back as a result plus text in `error`. The state shared between calls is an atomic
 * name counter and an atomic observer pointer; no lock is taken here.
 */
#include "platform/storage/CrashSafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/storage/Persist.h"

namespace ty {

namespace {

std::string ErrnoText(int e) { return std::strerror(e); }

std::atomic<void (*)(const std::string&)> g_renameObserver{nullptr};

}  // namespace

void SetRenameObserver(void (*observer)(const std::string& path)) { g_renameObserver = observer; }

ReplaceOutcome ReplaceFileAtomically(const std::string& path, const std::string& data, std::string& error,
                                     bool makeParents) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    if (makeParents) fs::create_directories(dir, ec);
    if (ec) {
        error = "create directory " + dir.string() + ": " + ec.message();
        return ReplaceOutcome::NotReplaced;
    }
    const std::string tmp = TempPathOf(path);
    // Takes the error number as an argument because the unlink here, or a close before it, may
    // overwrite errno.
    auto fail = [&](const char* step, int err) {
        ::unlink(tmp.c_str());
        error = std::string(step) + ": " + ErrnoText(err);
        return ReplaceOutcome::NotReplaced;
    };
    // O_NOFOLLOW makes the open fail if the temp name is a symbolic link, instead of writing
    // through it.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = std::string("create temp file: ") + ErrnoText(errno);
        return ReplaceOutcome::NotReplaced;
    }
    // One write may accept only part of the data: if 4096 of 10000 bytes are taken, the next call
    // starts at 4096 with 5904 left. Empty data skips the loop and produces an empty file.
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is reported for it.
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail("write", err);
        }
        done += static_cast<size_t>(n);
    }
    // The data has to be on disk before the rename, or a crash could leave the new name pointing
    // at incomplete content.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("fsync", err);
    }
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    PersistFiles();
    // Loaded once, so a concurrent reset to null cannot fall between the test and the call.
    if (auto observer = g_renameObserver.load()) observer(path);
    // The rename is only durable once the directory entry is on disk; some file systems cannot
    // sync a directory (EINVAL, ENOTSUP): the data itself is synced then.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened, so failures from here on no longer mean NotReplaced.
    if (dfd < 0) {
        error = ErrnoText(errno);
        return ReplaceOutcome::ReplacedDirectoryNotSynced;
    }
    if (::fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = ErrnoText(errno);
        ::close(dfd);
        return ReplaceOutcome::ReplacedDirectoryNotSynced;
    }
    ::close(dfd);
    return ReplaceOutcome::Replaced;
}

bool WriteFileAtomically(const std::string& path, const std::string& data, std::string& error) {
    // `error` can hold text even when this returns true, namely when only the directory sync
    // failed.
    return ReplaceFileAtomically(path, data, error, true) != ReplaceOutcome::NotReplaced;
}

namespace {
constexpr const char* kTempMark = ".tmp-";
std::atomic<uint64_t> g_tempCounter{0};
}  // namespace

std::string TempPathOf(const std::string& path) {
    // The pid separates processes and the counter separates calls within one: in process 812 the
    // third call for "a.json" gives "a.json.tmp-812-3".
    return path + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(++g_tempCounter);
}

std::vector<std::string> TempFilesOf(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Matches temp files of any process, since the pid comes after the marker. A directory that
    // can't be opened gives an empty list.
    const std::string prefix = target.filename().string() + kTempMark;
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) out.push_back(it->path().string());
    return out;
}

void RemoveTempFiles(const std::string& path) {
    for (const std::string& t : TempFilesOf(path)) ::unlink(t.c_str());
}

bool PathExists(const std::string& p) {
    struct stat st {};
    // lstat doesn't follow links, so a dangling link counts as present. So does any error other
    // than ENOENT: an unknown state is not taken for a free name.
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// link() refuses an existing target; rename is the fallback where hard links are missing.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = path + ".corrupt-" + stamp;
    // The first try uses the bare stamp, later ones add "-2" up to "-9999".
    for (int n = 1; n < 10000; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (::link(path.c_str(), target.c_str()) == 0) {
            // Both names exist for a moment; if the old one can't be removed, the new one is taken
            // away again and the file stays where it was.
            if (::unlink(path.c_str()) != 0) {
                error = ErrnoText(errno);
                ::unlink(target.c_str());
                return false;
            }
            movedTo = target;
            return true;
        }
        const int e = errno;
        if (e == EEXIST) continue;
        if (e == EPERM || e == ENOTSUP || e == EXDEV || e == EMLINK) {
            // Unlike link, rename would silently overwrite an existing target, so the name is
            // checked first.
            if (PathExists(target)) continue;
            if (::rename(path.c_str(), target.c_str()) == 0) {
                movedTo = target;
                return true;
            }
        }
        error = ErrnoText(errno);
        return false;
    }
    error = "too many earlier corrupt copies";
    return false;
}

}  // namespace ty
