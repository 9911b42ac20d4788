/*
 * Takes a non-blocking flock on a file in the data directory and keeps the descriptor open in fd_,
 * because closing it gives the lock up. Acquire stores the descriptor only once the lock is won;
 * the failing paths after the open close it, so held() stays false. The winner writes its process
 * id into the file, and a losing Acquire reads it back for its message.
 */
#include "platform/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ty {

DataDirLock::Result DataDirLock::Acquire(const std::string& dir, std::string& error) {
    // A flock belongs to one open of the file, so without this a repeated Acquire on the same
    // directory would collide with its own lock.
    Release();
    const std::string path = (std::filesystem::path(dir) / kFileName).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        if (e != EWOULDBLOCK) {
            error = "cannot lock " + path + ": " + std::strerror(e);
            ::close(fd);
            return Result::Failed;
        }
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        std::string holder(buf, n > 0 ? static_cast<size_t>(n) : 0);
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        error = "another Truckyard is running with the data directory " + dir +
                (holder.empty() ? std::string() : " (process " + holder + ")") +
                "; quit that one first, or give this one another --data-dir";
        ::close(fd);
        return Result::HeldElsewhere;
    }
    // The holder's process id, for the message a second start prints.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or a shorter id would leave the end of a longer one behind it. Failing to
    // write the id does not give up the lock.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    return Result::Locked;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the flock
    fd_ = -1;
}

}  // namespace ty
