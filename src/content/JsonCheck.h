#pragma once
// Strict reading of content files: every value is checked for its type as it is read, unknown
// keys are refused, and a fault is reported with the JSON path (a JSON pointer such as
// /objects/3/size) and what is wrong. Faults are thrown as ContentError and turned into one
// message "FILE: PATH: WHAT" by the loader.
#include <initializer_list>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace content {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string path, const std::string& what)
        : std::runtime_error(what), path_(path.empty() ? "/" : std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class JsonCheck {
public:
    using json = nlohmann::json;

    // Reads and parses a file; throws ContentError("", ...) when it cannot be read or parsed.
    static json ReadFile(const std::string& file);
    // Parses a text; throws ContentError("", ...) when it is not JSON (or nests too deep).
    static json ParseText(const std::string& text);

    static std::string Child(const std::string& path, const std::string& key) {
        return path + "/" + key;
    }
    static std::string Child(const std::string& path, size_t index) {
        return path + "/" + std::to_string(index);
    }
    static std::string TypeName(const json& v);

    static void RequireObject(const json& v, const std::string& path);
    static void RequireArray(const json& v, const std::string& path);
    // Refuses keys outside `allowed`.
    static void OnlyKeys(const json& obj, const std::string& path,
                         std::initializer_list<const char*> allowed);
    static bool Has(const json& obj, const char* key) { return obj.contains(key); }
    static const json& Need(const json& obj, const std::string& path, const char* key);

    static float Number(const json& v, const std::string& path);
    static int Integer(const json& v, const std::string& path);
    static bool Bool(const json& v, const std::string& path);
    static std::string String(const json& v, const std::string& path);
    // An array of exactly N numbers.
    static glm::vec2 Vec2(const json& v, const std::string& path);
    static glm::vec3 Vec3(const json& v, const std::string& path);
    // Colour: [r, g, b] or [r, g, b, a], each 0..1.
    static glm::vec4 Color(const json& v, const std::string& path);

    // Optional members with defaults.
    static float NumberOr(const json& obj, const std::string& path, const char* key, float def);
    static bool BoolOr(const json& obj, const std::string& path, const char* key, bool def);
    static std::string StringOr(const json& obj, const std::string& path, const char* key,
                                const std::string& def);
    static glm::vec3 Vec3Or(const json& obj, const std::string& path, const char* key,
                            glm::vec3 def);
    static void Range(float v, float lo, float hi, const std::string& path);
};

}  // namespace content
