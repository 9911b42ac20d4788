#pragma once
// Triangle mesh in memory; the renderer uploads it on first draw and after Apply().
// Vertex colour multiplies the material colour (used for two-tone parts such as wheels).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ty {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise front faces

    // Recomputes the bounds and marks the data changed for the renderer.
    void Apply();
    unsigned version() const { return version_; }
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }

    // Appends another mesh's triangles, transformed by `m` (normals by its inverse transpose)
    // and tinted by `tint`.
    void Append(const Mesh& other, const glm::mat4& m = glm::mat4(1.0f),
                glm::vec4 tint = glm::vec4(1.0f));

    // Renderer internals.
    unsigned gpuVao = 0, gpuVbo = 0, gpuEbo = 0;
    unsigned gpuVersion = ~0u;
    unsigned gpuContext = 0;  // which GL context the names belong to (0: none)

private:
    std::string name_;
    unsigned version_ = 0;
    glm::vec3 min_{0.0f}, max_{0.0f};
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace ty
