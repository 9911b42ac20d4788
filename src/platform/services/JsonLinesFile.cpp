/*
 * Collects lines in memory and writes them to an append-mode file in larger pieces, moving the
 * file aside when it would grow past a limit. Append may itself write or rotate; otherwise lines
 * wait for Flush or Close. One mutex covers the buffer, file handle and size, and the methods
 * ending in Locked expect the caller to hold it.
 */
#include "platform/services/JsonLinesFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ty {

namespace {
// A buffer this large is written at once instead of waiting for the next flush.
constexpr size_t kWriteThreshold = 64 * 1024;
}  // namespace

JsonLinesFile::~JsonLinesFile() { Close(); }

bool JsonLinesFile::Open(const std::string& path, size_t rotateBytes) {
    Close();
    std::lock_guard<std::mutex> lock(mutex_);
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    file_ = std::fopen(path.c_str(), "ab");
    if (!file_) {
        error_ = path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    rotateBytes_ = rotateBytes;
    // Continues from the existing length, so the limit also counts lines of earlier runs.
    auto size = std::filesystem::file_size(path, ec);
    size_ = ec ? 0 : static_cast<size_t>(size);
    error_.clear();
    return true;
}

void JsonLinesFile::Append(std::string_view line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_) return;
    // size_ includes bytes still in the buffer. At 1,048,000 bytes with a 1,048,576 limit, a
    // 600-character line would reach 1,048,601 and rotates first. An empty file is never rotated,
    // so an oversized line is still written whole.
    if (size_ > 0 && size_ + line.size() + 1 > rotateBytes_) RotateLocked();
    buffer_.append(line);
    buffer_.push_back('\n');
    size_ += line.size() + 1;
    if (buffer_.size() >= kWriteThreshold) FlushLocked();
}

bool JsonLinesFile::Flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    return FlushLocked();
}

bool JsonLinesFile::FlushLocked() {
    if (!file_ || buffer_.empty()) return true;
    const size_t wrote = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    // fwrite may only fill the C library's buffer; fflush passes the data to the system and
    // reports errors that show up there.
    const bool ok = wrote == buffer_.size() && std::fflush(file_) == 0;
    if (!ok) error_ = path_ + ": " + std::strerror(errno);
    // Lines that could not be written are dropped rather than kept growing without bound.
    buffer_.clear();
    return ok;
}

void JsonLinesFile::RotateLocked() {
    // Buffered lines were counted toward the old file, so they are written there before it is
    // renamed.
    FlushLocked();
    std::fclose(file_);
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".1", ec);
    // If the rename failed, the old lines are still at this path; appending keeps them, where "wb"
    // would erase them.
    file_ = std::fopen(path_.c_str(), ec ? "ab" : "wb");
    if (!file_) error_ = path_ + ": " + std::strerror(errno);
    auto size = std::filesystem::file_size(path_, ec);
    size_ = ec ? 0 : static_cast<size_t>(size);
}

void JsonLinesFile::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_) return;
    FlushLocked();
    std::fclose(file_);
    file_ = nullptr;
}

bool JsonLinesFile::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return file_ != nullptr;
}

std::string JsonLinesFile::error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

}  // namespace ty
