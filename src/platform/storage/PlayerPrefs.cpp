// Preference store: memory table, file format, crash-safe save, corrupt-file quarantine.
//
// File layout (JSON):
//   { "format": "truckyard-prefs", "version": 1, "checksum": "fnv1a64:<16 hex digits>",
//     "values": [ { "key": K, "type": "int"|"float"|"string", "value": V }, ... ] }
// Keys and texts that are not valid UTF-8 (JSON cannot hold them) are written as "key_hex" /
// "value_hex". Non-finite floats are written as the texts "nan", "inf", "-inf". The checksum
// covers a binary canonical form of the values (not the JSON text), so reformatting the file
// does not break it but any change of a key, type or value does.
#include "platform/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/JsonRead.h"

namespace ty {

namespace {

constexpr const char* kFormat = "truckyard-prefs";
constexpr int kVersion = 1;

std::string ErrnoText(int e) { return std::strerror(e); }

// --- text helpers ---

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string ToHex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

bool FromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != hex.data() + i + 2) return false;
        out.push_back(static_cast<char>(v));
    }
    return true;
}


// --- checksum over the canonical form ---

struct Fnv1a64 {
    uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001b3ull;
        }
    }
    void U32(uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
        Bytes(b, 4);
    }
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
};

std::string Checksum(const std::map<std::string, PrefStore::Value>& values) {
    Fnv1a64 f;
    for (const auto& [key, value] : values) {
        f.Text(key);
        if (auto* i = std::get_if<int32_t>(&value)) {
            f.Bytes("i", 1);
            f.U32(static_cast<uint32_t>(*i));
        } else if (auto* x = std::get_if<float>(&value)) {
            f.Bytes("f", 1);
            uint32_t bits;
            const float canon = std::isnan(*x) ? std::numeric_limits<float>::quiet_NaN() : *x;
            std::memcpy(&bits, &canon, 4);
            f.U32(bits);
        } else {
            f.Bytes("s", 1);
            f.Text(std::get<std::string>(value));
        }
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "fnv1a64:%016llx", static_cast<unsigned long long>(f.h));
    return buf;
}

// --- serialisation ---

std::string Serialise(const std::map<std::string, PrefStore::Value>& values) {
    using nlohmann::ordered_json;
    ordered_json entries = ordered_json::array();
    for (const auto& [key, value] : values) {
        ordered_json e = ordered_json::object();
        if (IsValidUtf8(key)) e["key"] = key;
        else e["key_hex"] = ToHex(key);
        if (auto* i = std::get_if<int32_t>(&value)) {
            e["type"] = "int";
            e["value"] = *i;
        } else if (auto* x = std::get_if<float>(&value)) {
            e["type"] = "float";
            if (std::isfinite(*x)) e["value"] = static_cast<double>(*x);
            else e["value"] = FloatText(*x);
        } else {
            const auto& s = std::get<std::string>(value);
            e["type"] = "string";
            if (IsValidUtf8(s)) e["value"] = s;
            else e["value_hex"] = ToHex(s);
        }
        entries.push_back(std::move(e));
    }
    ordered_json root = ordered_json::object();
    root["format"] = kFormat;
    root["version"] = kVersion;
    root["checksum"] = Checksum(values);
    root["values"] = std::move(entries);
    return root.dump(1) + "\n";
}

// Parses file content; false with a reason when it is not a sound preferences file.
bool Parse(const std::string& text, std::map<std::string, PrefStore::Value>& out,
           std::string& reason) {
    using nlohmann::json;
    json root;
    if (!ParseJsonText(text, root, reason)) {
        reason = "not valid JSON: " + reason;
        return false;
    }
    if (!root.is_object()) { reason = "the top level is not an object"; return false; }
    auto fmt = root.find("format");
    if (fmt == root.end() || !fmt->is_string() || fmt->get<std::string>() != kFormat) {
        reason = "format is " + (fmt == root.end() ? std::string("missing") : JsonExcerpt(*fmt)) +
                 ", not \"" + kFormat + "\"";
        return false;
    }
    auto ver = root.find("version");
    if (ver == root.end() || !ver->is_number_integer() || ver->get<long long>() != kVersion) {
        reason = "unsupported version " + (ver == root.end() ? std::string("(none)") : JsonExcerpt(*ver));
        return false;
    }
    auto sum = root.find("checksum");
    if (sum == root.end() || !sum->is_string()) { reason = "no checksum"; return false; }
    auto vals = root.find("values");
    if (vals == root.end() || !vals->is_array()) { reason = "no value list"; return false; }

    std::map<std::string, PrefStore::Value> values;
    size_t index = 0;
    for (const auto& e : *vals) {
        const std::string where = "entry " + std::to_string(index++);
        if (!e.is_object()) { reason = where + " is not an object"; return false; }
        std::string key;
        if (auto k = e.find("key"); k != e.end() && k->is_string() && !e.contains("key_hex")) {
            key = k->get<std::string>();
        } else if (auto kh = e.find("key_hex");
                   kh != e.end() && kh->is_string() && !e.contains("key")) {
            if (!FromHex(kh->get<std::string>(), key)) { reason = where + ": bad key_hex"; return false; }
        } else {
            reason = where + ": no key";
            return false;
        }
        // Before the key appears in any message below.
        if (key.size() > PrefStore::kMaxTextBytes) {
            reason = where + ": a key longer than " + std::to_string(PrefStore::kMaxTextBytes) + " bytes";
            return false;
        }
        auto type = e.find("type");
        if (type == e.end() || !type->is_string()) { reason = where + ": no type"; return false; }
        const std::string t = type->get<std::string>();
        auto v = e.find("value");
        PrefStore::Value value;
        if (t == "int") {
            if (v == e.end() || !v->is_number_integer()) {
                reason = where + " ('" + key + "'): int value expected";
                return false;
            }
            const bool fits = v->is_number_unsigned()
                                  ? v->get<uint64_t>() <= uint64_t(INT32_MAX)
                                  : (v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX);
            if (!fits) { reason = where + " ('" + key + "'): int out of range"; return false; }
            value = static_cast<int32_t>(v->get<int64_t>());
        } else if (t == "float") {
            if (v != e.end() && v->is_number()) {
                const double d = v->get<double>();
                // We write floats only; a wider number was not written by us.
                if (std::fabs(d) > std::numeric_limits<float>::max()) {
                    reason = where + " ('" + key + "'): float out of range";
                    return false;
                }
                value = static_cast<float>(d);
            } else if (v != e.end() && v->is_string() &&
                       (*v == "nan" || *v == "inf" || *v == "-inf")) {
                const std::string s = v->get<std::string>();
                value = s == "nan" ? std::numeric_limits<float>::quiet_NaN()
                        : s == "inf" ? std::numeric_limits<float>::infinity()
                                     : -std::numeric_limits<float>::infinity();
            } else {
                reason = where + " ('" + key + "'): float value expected";
                return false;
            }
        } else if (t == "string") {
            auto vh = e.find("value_hex");
            if (v != e.end() && v->is_string() && vh == e.end()) {
                value = v->get<std::string>();
            } else if (vh != e.end() && vh->is_string() && v == e.end()) {
                std::string s;
                if (!FromHex(vh->get<std::string>(), s)) {
                    reason = where + ": bad value_hex";
                    return false;
                }
                value = std::move(s);
            } else {
                reason = where + " ('" + key + "'): string value expected";
                return false;
            }
        } else {
            reason = where + ": unknown type " + JsonExcerpt(*type);
            return false;
        }
        if (std::holds_alternative<std::string>(value) &&
            std::get<std::string>(value).size() > PrefStore::kMaxTextBytes) {
            reason = where + " ('" + key + "'): a text longer than " + std::to_string(PrefStore::kMaxTextBytes) +
                     " bytes";
            return false;
        }
        if (!values.emplace(key, std::move(value)).second) {
            reason = "key '" + key + "' appears twice";
            return false;
        }
    }
    if (Checksum(values) != sum->get<std::string>()) {
        reason = "checksum mismatch";
        return false;
    }
    out = std::move(values);
    return true;
}

// --- file access ---

enum class ReadResult { Ok, Absent, IoError, TooLarge };

ReadResult ReadAll(const std::string& path, std::string& out, std::string& error) {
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
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > PrefStore::kMaxFileBytes) {
        error = "larger than " + std::to_string(PrefStore::kMaxFileBytes) + " bytes";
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

bool WriteAll(int fd, const std::string& data, int& err) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string TempPathOf(const std::string& path) { return path + ".tmp"; }

bool Exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// Moves a corrupt file to "<path>.corrupt-<UTC time>[-N]" without ever replacing an earlier
// one: link() refuses an existing target; rename is the fallback where hard links are missing.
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
            if (Exists(target)) continue;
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

PrefStore* g_installed = nullptr;

}  // namespace

// --- PrefStore ---

bool PrefStore::Open(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    unreadable_ = false;
    // A temp file left by a save that was cut short is never the current state.
    ::unlink(TempPathOf(path).c_str());

    std::string text, error;
    switch (ReadAll(path, text, error)) {
        case ReadResult::Absent:
            return true;
        case ReadResult::IoError:
            unreadable_ = true;
            Log::Error("preferences file " + path + " could not be read (" + error +
                       "); left in place; starting with an empty store");
            return false;
        case ReadResult::Ok:
        case ReadResult::TooLarge:
            break;
    }
    std::string reason = error;
    if (reason.empty() && Parse(text, values_, reason)) return true;
    values_.clear();
    std::string movedTo, moveError;
    if (MoveAside(path, movedTo, moveError)) {
        Log::Error("preferences file " + path + " is corrupt (" + reason + "); moved to " +
                   movedTo + "; starting with an empty store");
    } else {
        // Keep it from being overwritten: Save refuses while it stays there.
        unreadable_ = true;
        Log::Error("preferences file " + path + " is corrupt (" + reason +
                   "); it could not be moved aside (" + moveError +
                   ") and is left in place; starting with an empty store");
    }
    return false;
}

int32_t PrefStore::GetInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float PrefStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void PrefStore::SetInt(const std::string& key, int32_t v) { values_[key] = v; dirty_ = true; }
void PrefStore::SetFloat(const std::string& key, float v) { values_[key] = v; dirty_ = true; }
void PrefStore::SetString(const std::string& key, const std::string& v) {
    if (v.size() > kMaxTextBytes || key.size() > kMaxTextBytes) {
        Log::Error("preference '" + key.substr(0, 60) + "' not set: a key or text longer than " +
                   std::to_string(kMaxTextBytes) + " bytes is not stored");
        return;
    }
    values_[key] = v;
    dirty_ = true;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void PrefStore::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool PrefStore::GetAsText(const std::string& key, std::string& out) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    out = ValueText(it->second);
    return true;
}

std::string PrefStore::ValueText(const Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return FloatText(*f);
    return std::get<std::string>(v);
}

bool PrefStore::Save() {
    if (path_.empty()) {
        Log::Error("preferences not saved: the store has no file");
        return false;
    }
    if (unreadable_) {
        if (Exists(path_)) {
            Log::Error("preferences not saved to " + path_ +
                       ": that file could not be loaded at start and is kept as it is");
            return false;
        }
        unreadable_ = false;
    }
    const std::string tmp = TempPathOf(path_);
    const std::string data = Serialise(values_);
    if (data.size() > kMaxFileBytes) {
        Log::Error("preferences not saved to " + path_ + ": the store would take " +
                   std::to_string(data.size()) + " bytes, more than a preference file may hold (" +
                   std::to_string(kMaxFileBytes) + "); the previous file is unchanged");
        return false;
    }
    auto fail = [&](const char* step, int err, bool removeTemp) {
        if (removeTemp) ::unlink(tmp.c_str());
        Log::Error("preferences not saved to " + path_ + " (" + step + ": " + ErrnoText(err) +
                   "); the previous file is unchanged");
        return false;
    };

    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail("create temp file", errno, false);
    int err = 0;
    if (!WriteAll(fd, data, err)) {
        ::close(fd);
        return fail("write", err, true);
    }
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return fail("fsync", err, true);
    }
    if (::close(fd) != 0) return fail("close", errno, true);
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail("rename", errno, true);

    // The rename is only durable once the directory entry is on disk.
    const std::string dir = DirectoryOf(path_);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        Log::Error("preferences saved to " + path_ + " but the directory could not be synced (" +
                   ErrnoText(errno) + ")");
        return false;
    }
    // Some file systems cannot sync a directory (EINVAL); the data itself is synced then.
    if (::fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int e = errno;
        ::close(dfd);
        Log::Error("preferences saved to " + path_ + " but the directory could not be synced (" +
                   ErrnoText(e) + ")");
        return false;
    }
    ::close(dfd);
    dirty_ = false;
    return true;
}

bool PrefStore::ReadFile(const std::string& path, std::map<std::string, Value>& out,
                         std::string& error) {
    std::string text, ioError;
    switch (ReadAll(path, text, ioError)) {
        case ReadResult::Absent:
            error = path + ": no such file";
            return false;
        case ReadResult::IoError:
            error = path + ": " + ioError;
            return false;
        case ReadResult::TooLarge:
            error = path + ": corrupt (" + ioError + ")";
            return false;
        case ReadResult::Ok:
            break;
    }
    std::string reason;
    if (!Parse(text, out, reason)) {
        error = path + ": corrupt (" + reason + ")";
        return false;
    }
    return true;
}

bool PrefStore::ParseText(const std::string& text, std::map<std::string, Value>& out, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    return Parse(text, out, error);
}

// --- PlayerPrefs facade ---

void PlayerPrefs::Install(PrefStore* store) { g_installed = store; }

PrefStore& PlayerPrefs::store() {
    if (!g_installed) throw std::logic_error("PlayerPrefs used before a preference store was installed");
    return *g_installed;
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t def) { return store().GetInt(key, def); }
float PlayerPrefs::GetFloat(const std::string& key, float def) { return store().GetFloat(key, def); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return store().GetString(key, def);
}
void PlayerPrefs::SetInt(const std::string& key, int32_t v) { store().SetInt(key, v); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { store().SetFloat(key, v); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { store().SetString(key, v); }
bool PlayerPrefs::HasKey(const std::string& key) { return store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { store().DeleteKey(key); }
bool PlayerPrefs::Save() { return store().Save(); }

}  // namespace ty
