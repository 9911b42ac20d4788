/*
 * Turns content JSON into typed values and throws a ContentError, carrying the path of the
 * offending field, at the first thing that does not fit. A file is read as bounded text and
 * parsed; the shape checks and typed readers are then applied to the resulting values. The readers
 * with a default use it just when the key is absent, so a field that is present but wrong still
 * fails. No state is kept between calls.
 */
#include "scenes/content/JsonCheck.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/JsonRead.h"
#include "platform/core/FileRead.h"

namespace content {

using json = nlohmann::json;

// The error path is empty here and in ParseText because the fault concerns the whole document, not
// one field.
json JsonCheck::ReadFile(const std::string& file) {
    std::string text, why;
    if (!ty::ReadBoundedFile(file, text, why)) throw ContentError("", "cannot be read (" + why + ")");
    return ParseText(text);
}

json JsonCheck::ParseText(const std::string& text) {
    // Each level of objects inside objects takes two levels of JSON (the object and its
    // "children"): room for the level file's own limit on children to be the one that speaks.
    constexpr int kContentMaxDepth = 128;
    json doc;
    std::string reason;
    if (!ty::ParseJsonText(text, doc, reason, kContentMaxDepth)) throw ContentError("", "is not valid JSON: " + reason);
    return doc;
}

std::string JsonCheck::TypeName(const json& v) {
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

void JsonCheck::RequireObject(const json& v, const std::string& path) {
    if (!v.is_object()) throw ContentError(path, "expected an object, found " + TypeName(v));
}

void JsonCheck::RequireArray(const json& v, const std::string& path) {
    if (!v.is_array()) throw ContentError(path, "expected an array, found " + TypeName(v));
}

// Makes a misspelt field an error instead of a silently ignored one. With "size" and "center"
// allowed, the key "centre" is reported as unknown and followed by "(known: size, center)".
void JsonCheck::OnlyKeys(const json& obj, const std::string& path,
                         std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) {
            std::string list;
            for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            throw ContentError(Child(path, it.key()),
                               "unknown field \"" + it.key() + "\" (known: " + list + ")");
        }
    }
}

// The result refers into `obj`, so it must not outlive it. When `obj` is not an object, contains()
// is false and the field is reported as missing.
const json& JsonCheck::Need(const json& obj, const std::string& path, const char* key) {
    if (!obj.contains(key))
        throw ContentError(Child(path, key), std::string("missing field \"") + key + "\"");
    return obj.at(key);
}

float JsonCheck::Number(const json& v, const std::string& path) {
    if (!v.is_number()) throw ContentError(path, "expected a number, found " + TypeName(v));
    const double d = v.get<double>();
    // The limit is tested on the double, before narrowing: 1e39 is finite as a double but beyond
    // the largest float, about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw ContentError(path, "the number is too large");
    return static_cast<float>(d);
}

// Goes by how the number is written: 3 is accepted, while 3.0 is parsed as floating point and
// refused as a fraction.
int JsonCheck::Integer(const json& v, const std::string& path) {
    if (!v.is_number_integer())
        throw ContentError(path, "expected a whole number, found " +
                                     (v.is_number() ? std::string("a fraction") : TypeName(v)));
    const auto i = v.get<long long>();
    // Compared in the wider type before the cast to int. The range is symmetric, so -2147483648 is
    // refused as well.
    if (i < -2147483647LL || i > 2147483647LL) throw ContentError(path, "the number is too large");
    return static_cast<int>(i);
}

bool JsonCheck::Bool(const json& v, const std::string& path) {
    if (!v.is_boolean()) throw ContentError(path, "expected true or false, found " + TypeName(v));
    return v.get<bool>();
}

std::string JsonCheck::String(const json& v, const std::string& path) {
    if (!v.is_string()) throw ContentError(path, "expected a string, found " + TypeName(v));
    return v.get<std::string>();
}

namespace {
// Fills `n` consecutive floats from `out`; the callers pass the address of a vector's x, so `n`
// must match that vector's size. A bad element is reported under its own index.
void NumberArray(const json& v, const std::string& path, size_t n, float* out) {
    if (!v.is_array() || v.size() != n)
        throw ContentError(path, "expected an array of " + std::to_string(n) + " numbers, found " +
                                     (v.is_array() ? "an array of " + std::to_string(v.size())
                                                   : JsonCheck::TypeName(v)));
    for (size_t i = 0; i < n; ++i) out[i] = JsonCheck::Number(v[i], JsonCheck::Child(path, i));
}
}  // namespace

glm::vec2 JsonCheck::Vec2(const json& v, const std::string& path) {
    glm::vec2 r;
    NumberArray(v, path, 2, &r.x);
    return r;
}

glm::vec3 JsonCheck::Vec3(const json& v, const std::string& path) {
    glm::vec3 r;
    NumberArray(v, path, 3, &r.x);
    return r;
}

// Alpha stays 1 when three numbers are given. Channels run from 0 to 1, so a colour written in the
// 0..255 style, such as [255, 0, 0], is refused at its first element.
glm::vec4 JsonCheck::Color(const json& v, const std::string& path) {
    glm::vec4 c{1.0f};
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw ContentError(path, "expected a colour [r, g, b] or [r, g, b, a], found " +
                                     TypeName(v));
    for (size_t i = 0; i < v.size(); ++i) {
        c[static_cast<int>(i)] = Number(v[i], Child(path, i));
        Range(c[static_cast<int>(i)], 0.0f, 1.0f, Child(path, i));
    }
    return c;
}

// An explicit null counts as present and fails as a wrong type. The default itself is returned
// unchecked.
float JsonCheck::NumberOr(const json& obj, const std::string& path, const char* key, float def) {
    return obj.contains(key) ? Number(obj.at(key), Child(path, key)) : def;
}

bool JsonCheck::BoolOr(const json& obj, const std::string& path, const char* key, bool def) {
    return obj.contains(key) ? Bool(obj.at(key), Child(path, key)) : def;
}

std::string JsonCheck::StringOr(const json& obj, const std::string& path, const char* key,
                                const std::string& def) {
    return obj.contains(key) ? String(obj.at(key), Child(path, key)) : def;
}

glm::vec3 JsonCheck::Vec3Or(const json& obj, const std::string& path, const char* key,
                            glm::vec3 def) {
    return obj.contains(key) ? Vec3(obj.at(key), Child(path, key)) : def;
}

// Both ends are allowed. The stream prints 1.5 as "1.5", where std::to_string would give
// "1.500000".
void JsonCheck::Range(float v, float lo, float hi, const std::string& path) {
    if (v < lo || v > hi) {
        std::ostringstream os;
        os << "the value " << v << " is outside " << lo << ".." << hi;
        throw ContentError(path, os.str());
    }
}

}  // namespace content
