/*
 * Reads a file into a string through a raw descriptor, under a size cap. ReadWholeFile opens it,
 * checks type and size on that descriptor, then loops over read; every return after a successful
 * open closes it. ReadBoundedFile reduces the result to a bool and a reason.
 */
#include "platform/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace ty {

namespace {

std::string ErrnoText(int e) { return std::strerror(e); }

}  // namespace

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before the type
    // check could refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Absent;
        error = ErrnoText(errno);
        return ReadResult::IoError;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Taken before close, which may overwrite errno.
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
            // A signal arrived before any data was read, so retrying loses nothing.
            if (errno == EINTR) continue;
            error = ErrnoText(errno);
            ::close(fd);
            return ReadResult::IoError;
        }
        if (n == 0) break;
        // The cap is inclusive: with maxBytes 10 and 8 bytes held, 2 more pass but 3 are refused.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            out.clear();
            ::close(fd);
            return ReadResult::TooLarge;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool ReadBoundedFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    switch (ReadWholeFile(path, maxBytes, out, error)) {
        case ReadResult::Ok: return true;
        // ReadWholeFile leaves `error` untouched for Absent, so the reason is set here.
        case ReadResult::Absent: error = "no such file"; return false;
        case ReadResult::IoError:
        case ReadResult::TooLarge: return false;
    }
    return false;
}

}  // namespace ty
