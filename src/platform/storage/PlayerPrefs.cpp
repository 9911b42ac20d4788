// Preference store: the values in memory, loaded from and saved to one file. The file's format
// is PrefsFormat's; saving, reading and moving a damaged file aside are CrashSafeFile's.
#include "platform/storage/PlayerPrefs.h"

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/storage/CrashSafeFile.h"
#include "platform/storage/PrefsFormat.h"

namespace ty {

namespace {

// Not owned: Install keeps the bare pointer, so the store has to outlive its use through
// PlayerPrefs.
PrefStore* g_installed = nullptr;

}  // namespace

// --- PrefStore ---

bool PrefStore::Open(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    unreadable_ = false;
    // A temp file left by a save that was cut short is never the current state. (The program
    // holds its data directory's lock by now, so no other writer's temp file is removed.)
    RemoveTempFiles(path);

    std::string text, error;
    switch (ReadWholeFile(path, kMaxFileBytes, text, error)) {
        case ReadResult::Absent:
            return true;
        case ReadResult::IoError:
            // The file may be sound although it could not be read, so this flag stops Save from
            // replacing it with the empty store.
            unreadable_ = true;
            Log::Error("preferences file " + path + " could not be read (" + error +
                       "); left in place; starting with an empty store");
            return false;
        case ReadResult::Ok:
        case ReadResult::TooLarge:
            break;
    }
    // A file over the size limit brings its reason from ReadWholeFile and skips Parse; a good read
    // is expected to leave the error empty.
    std::string reason = error;
    bool edited = false;
    if (reason.empty() && prefs::Parse(text, values_, reason, &edited)) {
        // A hand edit that kept the file sound is the player's wish, not damage.
        if (edited)
            Log::Warning("preferences file " + path +
                         " was edited outside the game (its checksum does not match); loaded as it is");
        return true;
    }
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
    // Nothing is converted: for a stored float 3.0 get_if gives null, and the caller gets def, not
    // 3.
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

// Replaces whatever the key held, also a value of another type. Writing the same value again still
// marks the store dirty.
void PrefStore::SetInt(const std::string& key, int32_t v) { values_[key] = v; dirty_ = true; }
void PrefStore::SetFloat(const std::string& key, float v) { values_[key] = v; dirty_ = true; }
void PrefStore::SetString(const std::string& key, const std::string& v) {
    // Parse rejects a longer key or text as damage, so storing one would make the next Open move
    // the whole file aside and lose the other preferences with it.
    if (v.size() > kMaxTextBytes || key.size() > kMaxTextBytes) {
        // The key itself may be the part that is too long, so the message quotes at most its first
        // 60 bytes.
        Log::Error("preference '" + key.substr(0, 60) + "' not set: a key or text longer than " +
                   std::to_string(kMaxTextBytes) + " bytes is not stored");
        return;
    }
    values_[key] = v;
    dirty_ = true;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::DeleteKey(const std::string& key) {
    // Erasing an absent key changes nothing and leaves dirty_ as it was.
    if (values_.erase(key)) dirty_ = true;
}

void PrefStore::DeleteAll() {
    // Tested before the clear, after which the store would look empty in either case.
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

bool PrefStore::EndBatch() {
    // The test keeps an unmatched call from taking the depth below zero, where the next BeginBatch
    // would only bring it back to 0 and Save would write at once.
    if (batchDepth_ > 0) --batchDepth_;
    // With two nested batches and a Save in the inner one, the first call goes from 2 to 1 and
    // returns with saveDue_ still set; the second reaches 0 and writes once. True therefore also
    // covers "nothing written yet".
    if (batchDepth_ > 0 || !saveDue_) return true;
    // Reset before the attempt, so a failed save is not repeated by a later batch unless Save is
    // asked for again; dirty_ still shows the unsaved changes.
    saveDue_ = false;
    return Save();
}

bool PrefStore::Save() {
    // This comes before the other checks, so inside a batch a missing file name or a kept file is
    // reported only when the outermost batch ends.
    if (batchDepth_ > 0) {
        saveDue_ = true;
        return true;
    }
    if (path_.empty()) {
        Log::Error("preferences not saved: the store has no file");
        return false;
    }
    if (unreadable_) {
        // Looked up again at each save: once the file has been moved or deleted there is nothing
        // left to protect, so the flag is dropped and saving works again without a new Open.
        if (PathExists(path_)) {
            Log::Error("preferences not saved to " + path_ +
                       ": that file could not be loaded at start and is kept as it is");
            return false;
        }
        unreadable_ = false;
    }
    const std::string data = prefs::Serialise(values_);
    // Open would take a file over this limit for a damaged one and move it aside, so it must not
    // get to disk.
    if (data.size() > kMaxFileBytes) {
        Log::Error("preferences not saved to " + path_ + ": the store would take " +
                   std::to_string(data.size()) + " bytes, more than a preference file may hold (" +
                   std::to_string(kMaxFileBytes) + "); the previous file is unchanged");
        return false;
    }
    std::string error;
    switch (ReplaceFileAtomically(path_, data, error)) {
        case ReplaceOutcome::NotReplaced:
            Log::Error("preferences not saved to " + path_ + " (" + error + "); the previous file is unchanged");
            return false;
        // The new content is in place, but the rename may not survive a power loss. It counts as a
        // failure and dirty_ stays set, so a caller can tell that another save is worthwhile.
        case ReplaceOutcome::ReplacedDirectoryNotSynced:
            Log::Error("preferences saved to " + path_ + " but the directory could not be synced (" + error + ")");
            return false;
        case ReplaceOutcome::Replaced:
            break;
    }
    dirty_ = false;
    return true;
}

// Unlike Open, this treats an absent file as a failure and leaves a damaged one where it is. On
// failure out keeps what the caller had in it, since only a successful Parse assigns it.
bool PrefStore::ReadFile(const std::string& path, std::map<std::string, Value>& out,
                         std::string& error) {
    std::string text, ioError;
    switch (ReadWholeFile(path, kMaxFileBytes, text, ioError)) {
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
    // Without the edited argument a checksum that does not match passes unnoticed here; the file
    // counts as readable.
    if (!prefs::Parse(text, out, reason)) {
        error = path + ": corrupt (" + reason + ")";
        return false;
    }
    return true;
}

bool PrefStore::ParseText(const std::string& text, std::map<std::string, Value>& out, std::string& error) {
    // Open gets this limit from ReadWholeFile; text that is already in memory needs the check
    // here, as Parse has no limit on the whole.
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    return prefs::Parse(text, out, error);
}

// Delegating leaves BeginBatch to the other constructor, so it runs once. With no store installed,
// store() throws before any depth is changed.
PrefBatch::PrefBatch() : PrefBatch(PlayerPrefs::store()) {}

// --- PlayerPrefs facade ---

void PlayerPrefs::Install(PrefStore* store) { g_installed = store; }
bool PlayerPrefs::Installed() { return g_installed != nullptr; }

PrefStore& PlayerPrefs::store() {
    // The forwarding calls below all come through here, so using preferences too early throws
    // instead of quietly returning defaults.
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
