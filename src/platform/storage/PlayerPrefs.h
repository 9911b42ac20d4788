#pragma once
// The preference store: case-sensitive keys mapping to a 32-bit int, a 32-bit float or a
// string. A read names a default (returned when the key is absent or holds another type); a
// read without one returns 0, 0.0 or "". Setters change memory only; Save writes the whole
// store to one file in the data directory by write-temp, fsync, rename, fsync-directory, so a
// crash leaves either the last saved state or the one before. The file carries a format name,
// version and checksum. A file edited by hand (checksum off) that is otherwise sound loads with a
// warning; a corrupt file (not parsing, or failing a value check) is moved aside byte for byte
// (logged as an error) and the store starts empty; an I/O error is not corruption and never
// moves the file.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace ty {

class PrefStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    // A file larger than this is treated as damaged (moved aside) and never written; a key or
    // text longer than kMaxTextBytes is not stored (SetString logs an error and keeps the old).
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr size_t kMaxTextBytes = 64u << 10;

    // Binds the store to a file and loads it (absent file: empty store). Returns false when the
    // file was corrupt (moved aside) or unreadable (left in place); the store is empty then.
    bool Open(const std::string& path);
    const std::string& path() const { return path_; }

    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int32_t v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Text form used by scenario expectations: 1000, 0.5, unlocked. False when absent.
    bool GetAsText(const std::string& key, std::string& out) const;
    // The same text form for a value (ints decimal, floats shortest round-trip, strings as is).
    static std::string ValueText(const Value& v);

    // Writes synchronously; false (logged) when it failed: the old file stays, the temp file is
    // removed. A file that Open could not read (or could not move aside) is never overwritten:
    // Save refuses while it is still there. Inside a batch it only notes that a save is due.
    bool Save();
    // A batch (nested batches join the outer one): every Save asked for inside it becomes one
    // save when the outermost batch ends, so changes that belong together (a purchase's debit
    // and the ownership it pays for) reach the disk in one replace or not at all. Use PrefBatch.
    void BeginBatch() { ++batchDepth_; }
    bool EndBatch();
    bool dirty() const { return dirty_; }
    const std::map<std::string, Value>& values() const { return values_; }

    // Reads a saved file without touching any store (for expect-saved and tests).
    static bool ReadFile(const std::string& path, std::map<std::string, Value>& out,
                         std::string& error);
    // Checks a file's text as Open does; false with the reason when it is damaged.
    static bool ParseText(const std::string& text, std::map<std::string, Value>& out, std::string& error);

private:
    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool unreadable_ = false;  // the file at path_ exists but was not loaded
    int batchDepth_ = 0;
    bool saveDue_ = false;  // a Save was asked for inside the batch
};

// The scope of a batch on a store (by default the installed one).
class PrefBatch {
public:
    PrefBatch();
    explicit PrefBatch(PrefStore& store) : store_(store) { store_.BeginBatch(); }
    ~PrefBatch() { store_.EndBatch(); }
    PrefBatch(const PrefBatch&) = delete;
    PrefBatch& operator=(const PrefBatch&) = delete;

private:
    PrefStore& store_;
};

// Static facade in the style game code expects; it uses the store installed by the program.
class PlayerPrefs {
public:
    static void Install(PrefStore* store);
    static PrefStore& store();
    static bool Installed();
    static int32_t GetInt(const std::string& key, int32_t def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int32_t v);
    static void SetFloat(const std::string& key, float v);
    static void SetString(const std::string& key, const std::string& v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static bool Save();
};

}  // namespace ty
