/*
 * Turns a pair of GLSL bodies into a linked GL program and sets its uniforms by name. Build puts
 * the version header before each body, compiles both and links them; on failure it fills error and
 * returns false. Use must then make the program current before any Set, because glUniform calls
 * write to the program in use. Location remembers each name it has looked up, so GL is asked once
 * per name.
 */
#include "platform/render/GlShader.h"

#include <algorithm>
#include <vector>

#include <glad/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace ty {

namespace {
// GLSL ES fragment shaders have no default precision for float or sampler2DShadow, so the ES
// header declares them. The header goes first because #version must precede all other code.
std::string Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                  "precision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

unsigned Compile(GLenum type, const std::string& src, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so log.data() is a valid empty string even when GL reports no
        // log.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(bool gles, const std::string& vertexBody, const std::string& fragmentBody,
                     std::string& error) {
    const std::string h = Header(gles);
    const unsigned vs = Compile(GL_VERTEX_SHADER, h + vertexBody, error);
    if (!vs) return false;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, h + fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only flagged for deletion here and go away with the program, so no
    // handle has to be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program_);
        // Back to 0 so the destructor does not delete the name a second time.
        program_ = 0;
        return false;
    }
    return true;
}

void GlShader::Use() const { glUseProgram(program_); }

// A location of -1, for a uniform this program lacks, is cached too. glUniform ignores -1, so
// callers can set a uniform that a variant compiled out.
int GlShader::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    locations_[name] = loc;
    return loc;
}

void GlShader::Set(const char* n, int v) { glUniform1i(Location(n), v); }
void GlShader::Set(const char* n, float v) { glUniform1f(Location(n), v); }
void GlShader::Set(const char* n, const glm::vec2& v) { glUniform2fv(Location(n), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* n, const glm::vec3& v) { glUniform3fv(Location(n), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* n, const glm::vec4& v) { glUniform4fv(Location(n), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* n, const glm::mat4& v) {
    glUniformMatrix4fv(Location(n), 1, GL_FALSE, glm::value_ptr(v));
}
void GlShader::Set(const char* n, const glm::mat3& v) {
    glUniformMatrix3fv(Location(n), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace ty
