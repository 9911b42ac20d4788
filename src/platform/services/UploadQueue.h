#pragma once
// The events waiting for upload, bounded (the oldest are dropped past the capacity) and kept in a
// file so that a later run sends what this one could not. New events are appended to the file;
// when events leave the front (sent or dropped) the file is rewritten (write, then rename).
// Thread-safe: the main thread pushes, the service thread persists and takes batches.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/AnalyticsEvent.h"

namespace ty::analytics {

class UploadQueue {
public:
    explicit UploadQueue(size_t capacity = 5000) : capacity_(capacity) {}
    // A full queue's file is well under this; a larger one (or a FIFO, a device) is not read.
    static constexpr size_t kMaxFileBytes = 4u << 20;

    // Loads the events left in `path` (unreadable lines skipped and counted) and keeps the file.
    // A file that cannot be read within the bounds is left unread (openError says why) and
    // replaced at the next write.
    void Open(const std::string& path);
    void Push(EventRecord e);
    // Up to `n` events from the front; `through` is the sequence number of the last one.
    std::vector<EventRecord> Front(size_t n, std::uint64_t& through) const;
    // Removes the front events up to sequence number `through` (those of a sent batch).
    void PopThrough(std::uint64_t through);
    // Brings the file up to date; false when it cannot be written.
    bool Persist();

    size_t size() const;
    std::uint64_t dropped() const;       // dropped as the oldest past the capacity
    size_t unreadableLines() const;      // skipped by Open
    std::string openError() const;       // why Open did not read the file; empty when it did

private:
    struct Entry {
        std::uint64_t seq;
        EventRecord event;
    };
    void DropOverflowLocked();

    mutable std::mutex mutex_;
    size_t capacity_;
    std::string path_;
    std::string openError_;
    std::deque<Entry> entries_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t dropped_ = 0;
    size_t unreadable_ = 0;
    size_t unwritten_ = 0;   // entries at the back not yet in the file
    bool rewrite_ = false;   // the front changed: the file must be rewritten
};

}  // namespace ty::analytics
