#pragma once
// One running game per data directory: the first start holds an exclusive flock on
// "<dir>/truckyard.lock" for as long as it runs; a second start on the same directory is told
// which process holds it. The kernel drops the lock with the process, so a crash or a kill
// never leaves a stale one behind (the file itself stays; it is the lock, not a marker).
#include <string>

namespace ty {

class DataDirLock {
public:
    enum class Result { Locked, HeldElsewhere, Failed };

    DataDirLock() = default;
    ~DataDirLock() { Release(); }
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // HeldElsewhere: another process (or another lock in this one) has it; `error` names the
    // holder's process id when the file tells it. Failed: the file could not be opened.
    Result Acquire(const std::string& dir, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "truckyard.lock";

private:
    int fd_ = -1;
};

}  // namespace ty
