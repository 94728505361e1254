#include "engine/render/Mesh.h"

#include "engine/platform/GL.h"
#include "engine/render/FrameDamage.h"

#include <cstddef>
#include <utility>

namespace engine {

Mesh::Mesh(const Data& data) {
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(2, buffers_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    // The vertex array remembers this binding, which is why update binds the vertex array before
    // it fills the index buffer.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        gl::EnableVertexAttribArray(index);
        gl::VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    gl::BindVertexArray(0);
    update(data);
}

Mesh::~Mesh() {
    if (vao_) {
        FrameDamage::resourcesChanged();
        gl::DeleteVertexArrays(1, &vao_);
        gl::DeleteBuffers(2, buffers_);
    }
}

Mesh::Mesh(Mesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)), indexCount_(other.indexCount_), boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_) {
    buffers_[0] = std::exchange(other.buffers_[0], 0);
    buffers_[1] = std::exchange(other.buffers_[1], 0);
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    FrameDamage::resourcesChanged();
    std::swap(vao_, other.vao_);
    std::swap(buffers_, other.buffers_);
    std::swap(indexCount_, other.indexCount_);
    std::swap(boundsMin_, other.boundsMin_);
    std::swap(boundsMax_, other.boundsMax_);
    return *this;
}

void Mesh::update(const Data& data) {
    FrameDamage::resourcesChanged();
    indexCount_ = static_cast<int>(data.indices.size());
    boundsMin_ = boundsMax_ = data.vertices.empty() ? glm::vec3(0.0f) : data.vertices[0].position;
    for (const Vertex& v : data.vertices) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl::BindVertexArray(0);
}

} // namespace engine
