/*
 * Keeps a mesh's bounds and version in step with its vertices, merges other meshes into it, and
 * queues its GL names for deletion when it dies. Code that edits vertices or indices directly must
 * call Apply afterwards; Append does so itself.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/render/GpuTrash.h"

namespace ty {

Mesh::~Mesh() {
    GpuTrash::Add(GpuTrash::Kind::VertexArray, gpuVao, gpuContext);
    GpuTrash::Add(GpuTrash::Kind::Buffer, gpuVbo, gpuContext);
    GpuTrash::Add(GpuTrash::Kind::Buffer, gpuEbo, gpuContext);
}

void Mesh::Apply() {
    ++version_;
    if (vertices.empty()) {
        min_ = max_ = glm::vec3(0.0f);
        return;
    }
    min_ = max_ = vertices.front().position;
    for (const Vertex& v : vertices) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
}

void Mesh::Append(const Mesh& other, const glm::mat4& m, glm::vec4 tint) {
    // Appended indices shift by the vertices already here: with 4 present, the other mesh's index
    // 2 becomes 6.
    const auto base = static_cast<uint32_t>(vertices.size());
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring transform turns the triangles inside out; swap their winding back.
    const bool flip = glm::determinant(glm::mat3(m)) < 0.0f;
    // The other mesh must not be this one, since push_back may move the storage being walked.
    for (Vertex v : other.vertices) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(nm * v.normal);
        v.color *= tint;
        vertices.push_back(v);
    }
    // Leftover indices that do not fill a triangle are dropped.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[flip ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[flip ? i + 1 : i + 2]);
    }
    Apply();
}

}  // namespace ty
