#pragma once
// A linked GL program built from GLSL bodies; the version line ("#version 330 core", or
// "#version 300 es" with precision statements) is prepended at run time for the context in use.
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace ty {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Attribute locations are fixed by layout qualifiers in the sources. False with `error`.
    bool Build(bool gles, const std::string& vertexBody, const std::string& fragmentBody,
               std::string& error);
    void Use() const;
    unsigned program() const { return program_; }

    int Location(const char* name);
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const glm::vec2& v);
    void Set(const char* name, const glm::vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat4& v);
    void Set(const char* name, const glm::mat3& v);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace ty
