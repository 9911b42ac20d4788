// The remote configuration document: a JSON object of parameter name -> string.
#include <nlohmann/json.hpp>

#include "platform/services/RemoteConfig.h"

namespace ty::remote {

namespace {

// Byte offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points
// past U+10FFFF included), or npos.
size_t FirstInvalidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned cp;
        // The lead byte fixes the length. C0 and C1 could start only overlong ASCII, bytes above
        // F4 only code points past U+10FFFF, and 80 to BF are continuation bytes, so all of these
        // are refused here.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return i;
        }
        // Checked before the continuation bytes are read, so a sequence cut short by the end is
        // reported at its lead byte.
        if (i + len > n) return i;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return i;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 80 decodes to 0 (overlong) and ED A0
        // 80 to 0xD800 (a surrogate). Two-byte forms need no minimum, as C2 already starts at
        // 0x80.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return std::string::npos;
}

const char* KindOf(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::string: return "a string";
        default: return "not a value";
    }
}

}  // namespace

bool ParseDocument(const std::string& bytes, RemoteConfig::Values& out, std::string& error) {
    // Tested first, so an oversized document is neither scanned nor parsed; exactly 262144 bytes
    // still passes.
    if (bytes.size() > kMaxDocumentBytes) {
        error = "document is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                std::to_string(kMaxDocumentBytes);
        return false;
    }
    if (size_t bad = FirstInvalidUtf8(bytes); bad != std::string::npos) {
        error = "document is not valid UTF-8 (byte " + std::to_string(bad) + ")";
        return false;
    }
    // The parser throws on malformed text, empty input included; the catch turns that into the
    // error text.
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("document is not valid JSON: ") + e.what();
        return false;
    }
    if (!root.is_object()) {
        error = std::string("document is ") + KindOf(root) + ", not an object of name to string";
        return false;
    }
    // Gathered in a local map, so a bad parameter halfway through leaves `out` untouched. An empty
    // object succeeds with no values.
    RemoteConfig::Values values;
    for (const auto& [name, value] : root.items()) {
        if (!value.is_string()) {
            error = "parameter \"" + name + "\" is " + KindOf(value) + ", not a string";
            return false;
        }
        values[name] = value.get<std::string>();
    }
    out = std::move(values);
    return true;
}

}  // namespace ty::remote
