#include "platform/services/UploadQueue.h"

#include <cstdio>

#include "platform/storage/CrashSafeFile.h"

namespace ty::analytics {

void UploadQueue::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    openError_.clear();
    std::string text;
    switch (ReadWholeFile(path, kMaxFileBytes, text, openError_)) {
        case ReadResult::Absent:
            return;
        case ReadResult::Ok:
            break;
        case ReadResult::IoError:
        case ReadResult::TooLarge:
            // What cannot be read in bounds is replaced by the queue's own file at the next write.
            rewrite_ = true;
            return;
    }
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        EventRecord e;
        if (ParseQueueLine(line, e))
            entries_.push_back({nextSeq_++, std::move(e)});
        else
            ++unreadable_;
    }
    DropOverflowLocked();
    // Rewrite once the file held junk or more than fits, so the junk is not read again; and when
    // its last line has no newline (a write cut short), which an append would run into the next.
    if (unreadable_ > 0 || (!text.empty() && text.back() != '\n')) rewrite_ = true;
}

void UploadQueue::Push(EventRecord e) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({nextSeq_++, std::move(e)});
    ++unwritten_;
    DropOverflowLocked();
}

void UploadQueue::DropOverflowLocked() {
    while (entries_.size() > capacity_) {
        entries_.pop_front();
        ++dropped_;
        rewrite_ = true;
    }
    // Dropping can reach events not yet written: with capacity 3, four pushes before a Persist
    // leave 3 entries, so the count falls from 4 to 3.
    if (unwritten_ > entries_.size()) unwritten_ = entries_.size();
}

std::vector<EventRecord> UploadQueue::Front(size_t n, std::uint64_t& through) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<EventRecord> out;
    // Numbers start at 1, so the 0 of an empty batch makes PopThrough remove nothing.
    through = 0;
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        out.push_back(entries_[i].event);
        through = entries_[i].seq;
    }
    return out;
}

void UploadQueue::PopThrough(std::uint64_t through) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compares numbers instead of counting, as overflow may drop events during an upload: if 1 to
    // 3 of a batch 1 to 10 are gone, this removes 4 to 10 and keeps 11.
    while (!entries_.empty() && entries_.front().seq <= through) {
        entries_.pop_front();
        rewrite_ = true;
    }
    if (unwritten_ > entries_.size()) unwritten_ = entries_.size();
}

bool UploadQueue::Persist() {
    std::string text;
    bool rewrite;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (path_.empty() || (!rewrite_ && unwritten_ == 0)) return true;
        rewrite = rewrite_;
        path = path_;
        // Unwritten entries sit at the back: with 10 entries and 3 unwritten, appending starts at
        // index 7.
        const size_t from = rewrite ? 0 : entries_.size() - unwritten_;
        for (size_t i = from; i < entries_.size(); ++i) {
            text += QueueLine(entries_[i].event);
            text += '\n';
        }
        // Cleared under the same lock as the copy, so an event pushed during the write counts for
        // the next call.
        rewrite_ = false;
        unwritten_ = 0;
    }
    // Written outside the lock: pushing must not wait for the disk. Persist runs on one thread.
    bool ok = false;
    if (rewrite) {
        std::string error;
        ok = ReplaceFileAtomically(path, text, error) != ReplaceOutcome::NotReplaced;
    } else if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose stands first so that it runs even after a short write; it also flushes, so it can
        // fail itself.
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok) {
        // Try again with the whole queue next time.
        std::lock_guard<std::mutex> lock(mutex_);
        rewrite_ = true;
    }
    return ok;
}

size_t UploadQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

std::uint64_t UploadQueue::dropped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

std::string UploadQueue::openError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return openError_;
}

size_t UploadQueue::unreadableLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unreadable_;
}

}  // namespace ty::analytics
