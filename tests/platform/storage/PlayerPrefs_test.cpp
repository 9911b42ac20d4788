// The preference store: typed reads with defaults, the saved file, corrupt and unreadable files,
// failing saves.
#include "platform/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "platform/core/Log.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using ty::PrefStore;

namespace {

// Returns the bytes untranslated. A file that cannot be opened gives an empty string, the same as
// an empty file, so tests that care about the difference check existence separately.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content; the stream closes on return, so the bytes can be read back right
// away.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists one level only. directory_iterator promises no order, so the paths are sorted to make
// comparisons repeatable.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Looks only at lines of level Error, so the same text logged as a warning does not count.
bool ErrorLoggedContaining(const std::string& text) {
    for (const auto& l : ty::Log::Captured())
        if (l.level == ty::LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

// {"KEY": [[[...]]]} nested `depth` deep.
std::string Nested(const std::string& key, size_t depth) {
    // Depth 2 with key "a" gives {"a": [[]]}.
    return "{\"" + key + "\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Changes the first match in its own copy. If `from` is not found it records a failure and returns
// the text unchanged, so a case whose pattern no longer fits the saved format is noticed instead
// of testing a file that was not altered.
std::string Replaced(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Each test gets its own directory and an empty log capture. The store's file path is only chosen
// here; no file exists until a test writes one.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ty-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir / "prefs.json";
        // Many tests cause errors on purpose. This keeps them off the console, while the capture
        // still receives them for the checks.
        ty::Log::SetConsole(false);
        ty::Log::ClearCapture();
    }
    void TearDown() override {
        ty::Log::SetConsole(true);
        std::error_code ec;
        // An owner without write permission could not empty the directory. The error_code forms
        // matter because one test has already removed it by now.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // A saved file holding a few values of each type.
    std::string SaveSample() {
        // The store is local and gone on return, so callers work with the file alone. They edit
        // the returned text by literal search for "coins", 1000, 0.5 and "unlocked"; changing a
        // key or value here means changing those patterns too.
        PrefStore s;
        EXPECT_TRUE(s.Open(file.string()));
        s.SetInt("coins", 1000);
        s.SetFloat("music", 0.5f);
        s.SetString("truck0", "unlocked");
        EXPECT_TRUE(s.Save());
        return ReadBytes(file);
    }
    fs::path dir, file;
};

}  // namespace

// Runs on a store that was never opened: values can be set and read in memory without a file.
TEST(PrefStoreValues, ReadsWithDefaultsAndTypes) {
    PrefStore s;
    // Absent keys: the given default, or 0 / 0.0 / "".
    EXPECT_EQ(s.GetInt("coins"), 0);
    EXPECT_EQ(s.GetInt("coins", 7), 7);
    EXPECT_EQ(s.GetFloat("music"), 0.0f);
    EXPECT_EQ(s.GetFloat("music", 1.0f), 1.0f);
    EXPECT_EQ(s.GetString("truck0"), "");
    EXPECT_EQ(s.GetString("truck0", "x"), "x");
    // Asking with a default neither stores that default nor marks the store as changed.
    EXPECT_FALSE(s.dirty());

    s.SetInt("coins", -5);
    s.SetFloat("music", 0.25f);
    s.SetString("truck0", "unlocked");
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(s.GetInt("coins", 7), -5);
    EXPECT_EQ(s.GetFloat("music", 1.0f), 0.25f);
    EXPECT_EQ(s.GetString("truck0", "x"), "unlocked");

    // A read of another type than the stored one gives the default.
    EXPECT_EQ(s.GetFloat("coins", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("coins", "d"), "d");
    EXPECT_EQ(s.GetInt("music", 3), 3);
    // Text is not parsed as a number; the mismatch gives the default 0.
    EXPECT_EQ(s.GetInt("truck0"), 0);

    // A write replaces the value and its type.
    s.SetString("coins", "many");
    // The key now holds a string, so the int read gives its default, not the earlier -5.
    EXPECT_EQ(s.GetInt("coins", 9), 9);
    EXPECT_EQ(s.GetString("coins"), "many");
}

TEST(PrefStoreValues, KeysAreCaseSensitiveAndAnyText) {
    PrefStore s;
    s.SetInt("Coins", 1);
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("coins", -1), -1);
    // The empty string is a key like others and must not be taken for "no key".
    s.SetInt("", 2);
    s.SetString("grüße 🚚", "ünïcode");
    EXPECT_TRUE(s.HasKey(""));
    EXPECT_EQ(s.GetInt(""), 2);
    EXPECT_EQ(s.GetString("grüße 🚚"), "ünïcode");

    s.DeleteKey("Coins");
    EXPECT_FALSE(s.HasKey("Coins"));
    EXPECT_EQ(s.GetInt("Coins", 4), 4);
    s.DeleteKey("never-there");  // harmless
    s.DeleteAll();
    EXPECT_TRUE(s.values().empty());
}

TEST(PrefStoreValues, TextFormForExpectations) {
    PrefStore s;
    s.SetInt("coins", 1000);
    s.SetInt("neg", -3);
    s.SetFloat("half", 0.5f);
    s.SetFloat("one", 1.0f);
    s.SetFloat("big", 1000.0f);
    // 0.1f is not exactly 0.1. The text form has to give the short "0.1" and not the digits of the
    // stored value, such as 0.100000001.
    s.SetFloat("tenth", 0.1f);
    s.SetString("truck0", "unlocked");
    s.SetString("empty", "");
    const std::pair<const char*, const char*> cases[] = {
        {"coins", "1000"}, {"neg", "-3"},    {"half", "0.5"},        {"one", "1"},
        {"big", "1000"},   {"tenth", "0.1"}, {"truck0", "unlocked"}, {"empty", ""},
    };
    for (auto [key, text] : cases) {
        // Starts with a text that no case expects, so the case with an empty string proves that
        // GetAsText really wrote to it.
        std::string out = "unset";
        EXPECT_TRUE(s.GetAsText(key, out)) << key;
        EXPECT_EQ(out, text) << key;
    }
    std::string out;
    // False is what tells an absent key from a stored empty string.
    EXPECT_FALSE(s.GetAsText("absent", out));
}

TEST(PlayerPrefsFacade, UsesInstalledStoreAndRefusesWithoutOne) {
    // Clears whatever store was installed before, so the throw below does not depend on the order
    // of tests.
    ty::PlayerPrefs::Install(nullptr);
    EXPECT_THROW(ty::PlayerPrefs::GetInt("coins"), std::logic_error);
    PrefStore s;
    ty::PlayerPrefs::Install(&s);
    ty::PlayerPrefs::SetInt("coins", 12);
    ty::PlayerPrefs::SetFloat("music", 0.75f);
    ty::PlayerPrefs::SetString("truck1", "unlocked");
    // Read from the store itself, to show that the static calls act on the installed object and
    // not on a copy.
    EXPECT_EQ(s.GetInt("coins"), 12);
    EXPECT_EQ(ty::PlayerPrefs::GetFloat("music"), 0.75f);
    EXPECT_EQ(ty::PlayerPrefs::GetString("truck1"), "unlocked");
    EXPECT_TRUE(ty::PlayerPrefs::HasKey("coins"));
    ty::PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(s.HasKey("coins"));
    // Must happen before `s` goes out of scope, or the static functions would be left with a
    // pointer to a destroyed store.
    ty::PlayerPrefs::Install(nullptr);
}

// A first start is not an error: Open succeeds, logs no error and creates no file; only a save
// does that.
TEST_F(PrefsFile, AbsentFileOpensEmpty) {
    PrefStore s;
    EXPECT_TRUE(s.Open(file.string()));
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(FilesIn(dir).empty());
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

TEST_F(PrefsFile, SaveAndReopenKeepsEveryValueExactly) {
    // Values that a careless trip through text would lose: 0.1 and 1/3 have no exact binary form,
    // -0.0 can lose its sign, 1e-45 can be flushed to zero, and infinity and NaN cannot be written
    // as JSON numbers. 16777217 is 2^24 + 1, which a float cannot hold, so it is already 16777216
    // in the array.
    const float floats[] = {0.1f, 1.0f / 3.0f, -0.0f, 1e-45f /* denormal */, 3.4028235e38f,
                            16777217.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    {
        PrefStore s;
        ASSERT_TRUE(s.Open(file.string()));
        s.SetInt("min", INT32_MIN);
        s.SetInt("max", INT32_MAX);
        s.SetString("", "empty key");
        // The s suffix makes a std::string of the full length; as a plain literal it would end at
        // the \0.
        s.SetString("emoji 🚚", "quote \" backslash \\ newline \n tab \t nul \0 end"s);
        // These bytes are not valid UTF-8, which JSON text requires, so the file format has to
        // carry them in another way and give back the same bytes, in keys as well as in values.
        s.SetString("bad utf8 \xff", "\xc3\x28 raw \xfe"s);
        for (size_t i = 0; i < std::size(floats); ++i) s.SetFloat("f" + std::to_string(i), floats[i]);
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.dirty());
    }
    // Only the file itself is left: no temp file.
    ASSERT_EQ(FilesIn(dir), std::vector<fs::path>{file});

    PrefStore r;
    ASSERT_TRUE(r.Open(file.string()));
    EXPECT_EQ(r.GetInt("min"), INT32_MIN);
    EXPECT_EQ(r.GetInt("max"), INT32_MAX);
    EXPECT_EQ(r.GetString(""), "empty key");
    EXPECT_EQ(r.GetString("emoji 🚚"), "quote \" backslash \\ newline \n tab \t nul \0 end"s);
    EXPECT_EQ(r.GetString("bad utf8 \xff"), "\xc3\x28 raw \xfe"s);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // 42 is not among the saved values, so a key that is missing or came back with another
        // type cannot pass as a correct read.
        const float got = r.GetFloat("f" + std::to_string(i), 42.0f);
        // NaN is unequal to itself, and its exact bits are not required to survive, so it is
        // checked apart.
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            uint32_t a, b;
            // Compares bits instead of values: with ==, -0.0 and 0.0 would count as equal.
            std::memcpy(&a, &floats[i], 4);
            std::memcpy(&b, &got, 4);
            EXPECT_EQ(a, b) << "float " << i << " changed its bits";
        }
    }
    // Five ints and strings (min, max, the empty key, the emoji key, the bad UTF-8 key) and eight
    // floats: 13 entries, so none was dropped or merged.
    EXPECT_EQ(r.values().size(), 5 + std::size(floats));

    std::map<std::string, PrefStore::Value> direct;
    std::string error;
    // The static read of a file, without a store, must find the same number of entries.
    ASSERT_TRUE(PrefStore::ReadFile(file.string(), direct, error)) << error;
    EXPECT_EQ(direct.size(), r.values().size());
    EXPECT_EQ(ty::Log::errorCount(), 0u);
}

// Fixes the spelling and spacing of the saved text, which the tests below rely on when they edit
// it by search and replace.
TEST_F(PrefsFile, FileNamesFormatVersionAndChecksum) {
    const std::string text = SaveSample();
    EXPECT_NE(text.find("\"format\": \"truckyard-prefs\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"version\": 1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"checksum\": \"fnv1a64:"), std::string::npos) << text;
    EXPECT_NE(text.find("\"type\": \"float\""), std::string::npos) << text;
}

// Each case damages a good file; the store must refuse it, keep its bytes aside and start empty.
TEST_F(PrefsFile, CorruptFileIsMovedAsideByteForByte) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        std::string (*damage)(const std::string& good);
    };
    // Most of these also break the checksum, but a wrong checksum alone gives only a warning, as
    // the hand-edit test shows. Each case therefore needs a fault that makes the file unusable by
    // itself: 9e410 is beyond a double, 1e300 fits a double but not a float, and the text case is
    // one byte over its cap.
    const Case cases[] = {
        {"truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"garbage", [](const std::string&) { return "\x01\x02 not json \xff"s; }},
        {"wrong format",
         [](const std::string& g) {
             std::string s = g;
             // The number is the length of the text replaced: "truckyard-prefs" has 15 characters,
             // as has its substitute.
             s.replace(s.find("truckyard-prefs"), 15, "someother-prefs");
             return s;
         }},
        {"wrong version",
         [](const std::string& g) {
             std::string s = g;
             s.replace(s.find("\"version\": 1"), 12, "\"version\": 2");
             return s;
         }},
        {"wrong value type",
         [](const std::string& g) {
             std::string s = g;
             // The entry still says its type is int, but the value is now a JSON string; it must
             // be refused, not converted.
             s.replace(s.find("\"value\": 1000"), 13, "\"value\": \"1000\"");
             return s;
         }},
        {"not an object", [](const std::string&) { return std::string("[1, 2, 3]"); }},
        {"format nested 100,000 deep", [](const std::string&) { return Nested("format", 100000); }},
        {"version nested 100,000 deep",
         [](const std::string&) { return "{\"format\": \"truckyard-prefs\", " + Nested("version", 100000).substr(1); }},
        {"a number no double holds", [](const std::string& g) { return Replaced(g, "\"value\": 1000", "\"value\": 9e410"); }},
        {"a float past the float range", [](const std::string& g) { return Replaced(g, "\"value\": 0.5", "\"value\": 1e300"); }},
        {"a text past the length cap",
         [](const std::string& g) {
             return Replaced(g, "\"unlocked\"", "\"" + std::string(PrefStore::kMaxTextBytes + 1, 'u') + "\"");
         }},
        {"larger than the file limit",
         [](const std::string& g) { return g + std::string(PrefStore::kMaxFileBytes, ' '); }},
    };
    const std::string good = SaveSample();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy set aside by the case before, so that exactly one file is expected
        // again.
        for (auto& p : FilesIn(dir)) fs::remove(p);
        const std::string bad = c.damage(good);
        WriteBytes(file, bad);
        ty::Log::ClearCapture();

        PrefStore s;
        EXPECT_FALSE(s.Open(file.string()));
        EXPECT_TRUE(s.values().empty());
        // The bad file is moved, not copied: its old name is free and the only file left is the
        // one set aside.
        EXPECT_FALSE(fs::exists(file));
        auto files = FilesIn(dir);
        ASSERT_EQ(files.size(), 1u);
        const std::string aside = files[0].filename().string();
        EXPECT_EQ(aside.rfind("prefs.json.corrupt-", 0), 0u) << aside;
        // The kept copy must match what was written, so that nothing a player might still recover
        // is lost.
        EXPECT_EQ(ReadBytes(files[0]), bad);
        EXPECT_TRUE(ErrorLoggedContaining("preferences file " + file.string() + " is corrupt ("));
        EXPECT_TRUE(ErrorLoggedContaining("moved to " + files[0].string() +
                                          "; starting with an empty store"));

        // The store goes on: a save writes a fresh, valid file next to the kept copy.
        s.SetInt("coins", 5);
        // Open returned false, yet the store may save: the bad bytes are already out of the way
        // under another name.
        EXPECT_TRUE(s.Save());
        PrefStore again;
        EXPECT_TRUE(again.Open(file.string()));
        EXPECT_EQ(again.GetInt("coins"), 5);
    }
}

// A player who changes a value with a text editor keeps the rest of the game: a file that is
// still sound loads as written, with one warning; the next save makes its checksum good again.
TEST_F(PrefsFile, HandEditedFileLoadsWithOneWarning) {
    struct Case {
        const char* name;
        std::string (*edit)(const std::string& good);
        const char* key;
        std::string text;  // the edited value as GetAsText gives it
    };
    const Case cases[] = {
        {"a value changed", [](const std::string& g) { return Replaced(g, "\"value\": 1000", "\"value\": 9000"); },
         "coins", "9000"},
        {"a key renamed", [](const std::string& g) { return Replaced(g, "\"coins\"", "\"Coins\""); }, "Coins", "1000"},
        {"the checksum removed",
         [](const std::string& g) {
             // Cuts from the word "checksum" through the end of its line. The indentation left in
             // front is only white space to a JSON parser.
             const auto at = g.find("\"checksum\"");
             return g.substr(0, at) + g.substr(g.find('\n', at) + 1);
         },
         "coins", "1000"},
        {"an entry added on one line",
         [](const std::string& g) {
             // Puts the new entry first in the list, with its own comma before the existing ones.
             // It is laid out differently from the saved entries, so the reader must not depend on
             // line breaks.
             return Replaced(g, "\"values\": [", "\"values\": [{\"key\": \"UnlockedLevels\", \"type\": \"int\", \"value\": 48},");
         },
         "UnlockedLevels", "48"},
    };
    const std::string good = SaveSample();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& p : FilesIn(dir)) fs::remove(p);
        const std::string edited = c.edit(good);
        WriteBytes(file, edited);
        ty::Log::ClearCapture();

        PrefStore s;
        EXPECT_TRUE(s.Open(file.string()));
        std::string text;
        EXPECT_TRUE(s.GetAsText(c.key, text));
        EXPECT_EQ(text, c.text);
        // A neighbour that was not edited has to survive along with the edited value.
        EXPECT_EQ(s.GetString("truck0"), "unlocked");
        EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{file});
        // Loading does not repair the file on disk; it stays as the player wrote it until the next
        // save.
        EXPECT_EQ(ReadBytes(file), edited);
        EXPECT_EQ(ty::Log::errorCount(), 0u);
        size_t warnings = 0;
        // Adds the comparison's bool as 0 or 1, counting the warnings.
        for (const auto& l : ty::Log::Captured()) warnings += l.level == ty::LogLevel::Warning;
        EXPECT_EQ(warnings, 1u);
        EXPECT_EQ(ty::Log::Captured().back().text,
                  "warning: preferences file " + file.string() +
                      " was edited outside the game (its checksum does not match); loaded as it is");

        // Saved again, the file is the game's own once more: no warning at the next start.
        s.SetInt("saved", 1);
        // Writes a checksum that fits the edited values, which is why the open below logs nothing
        // at all.
        ASSERT_TRUE(s.Save());
        ty::Log::ClearCapture();
        PrefStore again;
        EXPECT_TRUE(again.Open(file.string()));
        EXPECT_TRUE(again.GetAsText(c.key, text));
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(ty::Log::Captured().empty());
    }
}

// The error names what is wrong and where, in a line of bounded length.
TEST_F(PrefsFile, DamageIsNamedWithItsPlace) {
    const std::string good = SaveSample();
    // The line and column follow from the layout of the saved sample, so another key in SaveSample
    // or a different indentation moves them. The cases with 10,000 characters look only for the
    // start of the quoted text, because the message has to cut it short.
    const std::pair<std::string, const char*> cases[] = {
        {Nested("format", 100000), "nested deeper than 64 levels"},
        {Replaced(good, "\"value\": 1000", "\"value\": 9e410"), "line 9, column 13: number overflow parsing '9e410'"},
        {Replaced(good, "\"value\": 0.5", "\"value\": 1e300"), "('music'): float out of range"},
        {good + std::string(PrefStore::kMaxFileBytes, ' '), "larger than 4194304 bytes"},
        {Replaced(good, "\"truckyard-prefs\"", "\"" + std::string(10000, 'x') + "\""), "format is \"xxxx"},
        {Replaced(good, "\"coins\"", "\"" + std::string(PrefStore::kMaxTextBytes + 1, 'k') + "\""),
         "a key longer than 65536 bytes"},
        {Replaced(good, "\"type\": \"int\"", "\"type\": \"" + std::string(10000, 't') + "\""), "unknown type \"ttt"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(reason);
        WriteBytes(file, text);
        ty::Log::ClearCapture();
        PrefStore s;
        EXPECT_FALSE(s.Open(file.string()));
        EXPECT_TRUE(ErrorLoggedContaining(reason)) << (ty::Log::Captured().empty() ? "" : ty::Log::Captured().back().text);
        // Checks each captured line, so a long value from the file must not flood the log by any
        // route.
        for (const auto& l : ty::Log::Captured()) EXPECT_LT(l.text.size(), 400u);
        // Removes the copy that Open set aside, so the next case starts with an empty directory.
        for (auto& p : FilesIn(dir)) fs::remove(p);
    }
}

TEST_F(PrefsFile, ATextPastTheCapIsNotStoredAndTheOldValueStays) {
    PrefStore s;
    ASSERT_TRUE(s.Open(file.string()));
    s.SetString("name", "kept");
    ASSERT_TRUE(s.Save());
    // One byte over the cap: the call is refused as a whole, and the old value is neither cut nor
    // cleared. The next line tries the same with a key that is too long.
    s.SetString("name", std::string(PrefStore::kMaxTextBytes + 1, 'n'));
    s.SetString(std::string(PrefStore::kMaxTextBytes + 1, 'k'), "v");
    EXPECT_EQ(s.GetString("name"), "kept");
    EXPECT_EQ(s.values().size(), 1u);
    EXPECT_TRUE(ErrorLoggedContaining("is not stored"));
    // The cap itself is allowed: 65536 bytes are stored, 65537 are not.
    s.SetString("name", std::string(PrefStore::kMaxTextBytes, 'n'));  // at the cap is fine
    EXPECT_EQ(s.GetString("name").size(), PrefStore::kMaxTextBytes);
}

TEST_F(PrefsFile, AStoreTooLargeForItsFileIsNotSaved) {
    PrefStore s;
    ASSERT_TRUE(s.Open(file.string()));
    s.SetInt("coins", 7);
    ASSERT_TRUE(s.Save());
    const std::string before = ReadBytes(file);
    // Each value is within its own cap, so all are accepted; only the sum is too much. 70 times
    // 65536 is 4587520 bytes, above the file limit of 4194304, and this comes to light only in
    // Save.
    for (int i = 0; i < 70; ++i) s.SetString("k" + std::to_string(i), std::string(PrefStore::kMaxTextBytes, 'x'));
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(ErrorLoggedContaining("more than a preference file may hold"));
    // The size check must come before the old file is touched.
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(PrefsFile, EarlierCorruptCopiesAreNeverReplaced) {
    const std::string first = "first broken file";
    const std::string second = "second broken file";
    WriteBytes(file, first);
    PrefStore a;
    EXPECT_FALSE(a.Open(file.string()));
    // The first bad file has been moved away, so the path is free for a second one.
    WriteBytes(file, second);
    PrefStore b;
    EXPECT_FALSE(b.Open(file.string()));  // same second of the clock: needs another name

    auto files = FilesIn(dir);
    ASSERT_EQ(files.size(), 2u);
    // Compared as a set, because the sorted file names need not tell which copy was made first.
    std::set<std::string> contents{ReadBytes(files[0]), ReadBytes(files[1])};
    EXPECT_EQ(contents, (std::set<std::string>{first, second}));
}

// An unreadable file is not corrupt: it stays where it is, and the store does not overwrite it.
TEST_F(PrefsFile, UnreadableFileIsLeftInPlace) {
    // A directory in place of the file makes the read fail even for root.
    fs::create_directory(file);
    // A file inside the directory shows whether anything below the path was moved or deleted.
    WriteBytes(file / "inside", "keep me");

    PrefStore s;
    EXPECT_FALSE(s.Open(file.string()));
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(ReadBytes(file / "inside"), "keep me");
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{file});
    EXPECT_TRUE(ErrorLoggedContaining("preferences file " + file.string() + " could not be read ("));
    // The two problems need different treatment, so this one must not be logged as corruption.
    EXPECT_FALSE(ErrorLoggedContaining("corrupt"));

    s.SetInt("coins", 1);
    // Unlike after a corrupt file, saving is refused: what is at the path was not read and not set
    // aside, so writing there could destroy it.
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{file});
}

TEST_F(PrefsFile, FailedSaveKeepsOldFileAndLeavesNoTemp) {
    const std::string old = SaveSample();
    PrefStore s;
    ASSERT_TRUE(s.Open(file.string()));
    // About 50,000 bytes of values, far more than the 1000 bytes allowed below.
    for (int i = 0; i < 500; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'x'));

    // The temp file can take only a few bytes, so its write fails half way.
    ty::Log::ClearCapture();
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that Save can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so an ordinary user can raise it again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit applies to the whole process,
    // including a test report written to a file. Limit and handler are put back first.
    const bool ok = s.Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    // Still marked as changed, since the new values have not reached the disk.
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{file});
    EXPECT_TRUE(ErrorLoggedContaining("preferences not saved to " + file.string()));

    // Once writing works again the same store saves.
    EXPECT_TRUE(s.Save());
    PrefStore r;
    ASSERT_TRUE(r.Open(file.string()));
    // The last key written, as a sign that the second save is complete.
    EXPECT_EQ(r.GetString("key499"), std::string(100, 'x'));
}

TEST_F(PrefsFile, SaveIntoRemovedDirectoryFails) {
    PrefStore s;
    ASSERT_TRUE(s.Open(file.string()));
    // Removed after a successful Open, so the failure can only appear in Save.
    fs::remove_all(dir);
    s.SetInt("coins", 3);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(ErrorLoggedContaining("preferences not saved to " + file.string()));
    // Save must not bring the missing directory back.
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(PrefsFile, StaleTempFileFromACrashIsIgnored) {
    SaveSample();
    // Leftovers named like temp files, with two different number pairs, so recognising them cannot
    // depend on the number of the running process.
    WriteBytes(dir / "prefs.json.tmp-1-1", "half-written");
    WriteBytes(dir / "prefs.json.tmp-99999-7", "half-written too");
    PrefStore s;
    EXPECT_TRUE(s.Open(file.string()));
    EXPECT_EQ(s.GetInt("coins"), 1000);
    // Open does more than skip the leftovers: both are deleted, and only the real file remains.
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{file});
}
