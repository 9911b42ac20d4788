#include "platform/storage/CrashSafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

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
    auto fail = [&](const char* step, int err) {
        ::unlink(tmp.c_str());
        error = std::string(step) + ": " + ErrnoText(err);
        return ReplaceOutcome::NotReplaced;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = std::string("create temp file: ") + ErrnoText(errno);
        return ReplaceOutcome::NotReplaced;
    }
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail("write", err);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("fsync", err);
    }
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    PersistFiles();
    // The rename is only durable once the directory entry is on disk; some file systems cannot
    // sync a directory (EINVAL, ENOTSUP): the data itself is synced then.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    return ReplaceFileAtomically(path, data, error, true) != ReplaceOutcome::NotReplaced;
}

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Absent;
        error = ErrnoText(errno);
        return ReadResult::IoError;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText(errno);
        ::close(fd);
        return ReadResult::IoError;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadResult::IoError;
    }
    // Checked before reading: a huge file would stall every start and every save after it.
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return ReadResult::TooLarge;
    }
    out.clear();
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText(errno);
            ::close(fd);
            return ReadResult::IoError;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

std::string TempPathOf(const std::string& path) { return path + ".tmp"; }

bool PathExists(const std::string& p) {
    struct stat st {};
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
    for (int n = 1; n < 10000; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (::link(path.c_str(), target.c_str()) == 0) {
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
