/*
 * Turns a map of values into JSON text and back, checking each entry on the way in. Serialise and
 * Parse both run Checksum over the map, not the text, so a file matches only while both sides hash
 * keys, type tags and values in the same way. Parse fills a map of its own and hands it over after
 * the last check. Strings that are not UTF-8 travel through ToHex and FromHex, because the JSON
 * library throws when asked to write them.
 */
#include "platform/storage/PrefsFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/JsonRead.h"
#include "platform/core/NumberText.h"

namespace ty::prefs {

namespace {

// Parse accepts just this name and this version, so changing either makes Open treat existing
// files as corrupt and move them aside.
constexpr const char* kFormat = "truckyard-prefs";
constexpr int kVersion = 1;

// --- text helpers ---

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        // The lead byte's high bits give the length and its low bits start the code point. For C3
        // A9, len is 2 and cp starts as 3; the loop then makes it 3 << 6 | 0x29, which is 0xE9.
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        // A sequence cut short by the end of the string; this also keeps s[i + k] below within
        // bounds.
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
    // Unsigned, because a negative char shifted right would give a negative index into digits.
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// On failure out may hold the bytes decoded so far, so callers have to discard it, as Parse does.
bool FromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        // from_chars stops quietly at the first character that is not a hex digit: "4g" gives 4
        // without an error, and only the end pointer shows that one character was left over.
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
            // FNV-1a xors before it multiplies. The other order gives a different hash, and the
            // checksums in existing files would stop matching.
            h ^= b[i];
            h *= 0x100000001b3ull;
        }
    }
    void U32(uint32_t v) {
        // Lowest byte first on any machine, so a file's checksum holds when it is moved: 258 is
        // hashed as 02 01 00 00.
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
        Bytes(b, 4);
    }
    void Text(const std::string& s) {
        // The length keeps neighbouring texts apart; without it "ab" followed by "c" would hash
        // like "a" followed by "bc".
        U32(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
};

std::string Checksum(const std::map<std::string, PrefStore::Value>& values) {
    Fnv1a64 f;
    // The map iterates in key order, so the order of the entries in the file has no effect on the
    // checksum.
    for (const auto& [key, value] : values) {
        f.Text(key);
        if (auto* i = std::get_if<int32_t>(&value)) {
            // The tag is what separates an int 0 from a float 0.0, whose four bytes are the same.
            f.Bytes("i", 1);
            f.U32(static_cast<uint32_t>(*i));
        } else if (auto* x = std::get_if<float>(&value)) {
            f.Bytes("f", 1);
            uint32_t bits;
            // A NaN has many bit patterns but the file says only "nan". Hashing the original bits
            // could make an untouched file look edited after loading.
            const float canon = std::isnan(*x) ? std::numeric_limits<float>::quiet_NaN() : *x;
            std::memcpy(&bits, &canon, 4);
            f.U32(bits);
        } else {
            f.Bytes("s", 1);
            f.Text(std::get<std::string>(value));
        }
    }
    char buf[40];
    // The padding to 16 digits matters because Parse compares the checksums as texts.
    std::snprintf(buf, sizeof buf, "fnv1a64:%016llx", static_cast<unsigned long long>(f.h));
    return buf;
}

}  // namespace

// --- serialisation ---

std::string Serialise(const Values& values) {
    using nlohmann::ordered_json;
    // The ordered type writes fields in the order they are added; the plain json type would sort
    // them and put the checksum ahead of the format name.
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
            // JSON has no numbers for NaN and infinity. A finite float fits a double exactly, so
            // it comes back as the same value.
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

bool Parse(const std::string& text, Values& out, std::string& reason, bool* edited) {
    using nlohmann::json;
    json root;
    if (!ParseJsonText(text, root, reason)) {
        reason = "not valid JSON: " + reason;
        return false;
    }
    if (!root.is_object()) { reason = "the top level is not an object"; return false; }
    auto fmt = root.find("format");
    // The type test has to come before get, which throws on a value that is not a string.
    if (fmt == root.end() || !fmt->is_string() || fmt->get<std::string>() != kFormat) {
        reason = "format is " + (fmt == root.end() ? std::string("missing") : JsonExcerpt(*fmt)) +
                 ", not \"" + kFormat + "\"";
        return false;
    }
    auto ver = root.find("version");
    // A version written as 1.0 is refused, since the library reads it as a floating-point number.
    if (ver == root.end() || !ver->is_number_integer() || ver->get<long long>() != kVersion) {
        reason = "unsupported version " + (ver == root.end() ? std::string("(none)") : JsonExcerpt(*ver));
        return false;
    }
    // Its absence is not an error; it counts only towards edited at the end.
    auto sum = root.find("checksum");
    auto vals = root.find("values");
    if (vals == root.end() || !vals->is_array()) { reason = "no value list"; return false; }

    std::map<std::string, PrefStore::Value> values;
    size_t index = 0;
    for (const auto& e : *vals) {
        const std::string where = "entry " + std::to_string(index++);
        if (!e.is_object()) { reason = where + " is not an object"; return false; }
        std::string key;
        // An entry with both key and key_hex is refused, since the two could name different keys.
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
            // The library keeps non-negative integers as unsigned, and these are compared as such:
            // 18446744073709551615 read as int64_t would become -1 and seem to fit. Negative
            // numbers take the second branch, where -2147483648 is the lowest accepted.
            const bool fits = v->is_number_unsigned()
                                  ? v->get<uint64_t>() <= uint64_t(INT32_MAX)
                                  : (v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX);
            if (!fits) { reason = where + " ('" + key + "'): int out of range"; return false; }
            value = static_cast<int32_t>(v->get<int64_t>());
        } else if (t == "float") {
            // An integer is accepted too, so a hand-written 2 loads as 2.0.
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
            // As with keys, exactly one of value and value_hex may be present.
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
        // Measured after decoding, so a value_hex in the file may be twice as long as the limit.
        if (std::holds_alternative<std::string>(value) &&
            std::get<std::string>(value).size() > PrefStore::kMaxTextBytes) {
            reason = where + " ('" + key + "'): a text longer than " + std::to_string(PrefStore::kMaxTextBytes) +
                     " bytes";
            return false;
        }
        // emplace does not overwrite, so a repeated key is noticed. The same key given once as key
        // and once as key_hex collides here as well.
        if (!values.emplace(key, std::move(value)).second) {
            reason = "key '" + key + "' appears twice";
            return false;
        }
    }
    // A checksum that is not a string counts as edited, and testing for that first keeps get from
    // throwing. The hash is computed only when the caller asks for the answer.
    if (edited) *edited = sum == root.end() || !sum->is_string() || Checksum(values) != sum->get<std::string>();
    out = std::move(values);
    return true;
}

}  // namespace ty::prefs
