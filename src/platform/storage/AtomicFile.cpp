/*
 * Writes the data to a temp name, flushes it to disk and only then renames it over the target. The
 * order matters: renaming before the fsync could put the target's name on bytes that a crash then
 * loses. A failure up to and including the rename returns false with the step named in the error.
 * Once the rename has succeeded the result is true, whatever becomes of the directory sync.
 */
#include "platform/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace ty {

bool WriteFileAtomically(const std::string& path, const std::string& data, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "create directory " + dir.string() + ": " + ec.message();
        return false;
    }
    const std::string tmp = path + ".tmp";
    auto fail = [&](const char* step, int err) {
        ::unlink(tmp.c_str());
        error = std::string(step) + ": " + std::strerror(err);
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = std::string("create temp file: ") + std::strerror(errno);
        return false;
    }
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno is saved first because close may overwrite it. A write that returns 0 sets no
            // errno, so it is reported as EIO rather than retried for ever.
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
    // The new name is durable once the directory is synced; some file systems cannot (EINVAL).
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace ty
