#include "engine/render/VertexBatch.h"

#include "engine/platform/GL.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>

namespace engine {

namespace {

// The define is given as a numeric 1 or 0 in both cases, so one set of sources serves both
// variants.
Shader build(bool textured, bool flat) {
    return Shader(std::string(textured ? "batch" : "solid batch") + (flat ? ", flat" : ""),
                  std::string(shader_sources::batchVert),
                  std::string(textured ? shader_sources::batchFrag : shader_sources::solidFrag),
                  std::string("#define FLAT_COLOUR ") + (flat ? "1\n" : "0\n"));
}

} // namespace

// The order of the programs must match the index computed in use().
VertexBatch::VertexBatch()
    : programs_{Program{build(false, false)}, Program{build(false, true)}, Program{build(true, false)},
                Program{build(true, true)}} {
    for (Program& p : programs_) {
        p.matrix = p.shader.location("uMatrix");
        // A uniform is set on the program in use, so this must precede the sampler's assignment to
        // unit 0, the unit draw() binds to.
        p.shader.use();
        gl::Uniform1i(p.shader.location("uTexture"), 0);
    }
    gl::GenVertexArrays(1, &vertexArray_);
    gl::GenBuffers(1, &buffer_);
    gl::BindVertexArray(vertexArray_);
    // The attribute pointers below record the buffer bound at that moment.
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        gl::EnableVertexAttribArray(index);
        gl::VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                                reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(BatchVertex, position));
    attribute(1, 2, offsetof(BatchVertex, uv));
    attribute(2, 4, offsetof(BatchVertex, colour));
    gl::BindVertexArray(0);
}

VertexBatch::~VertexBatch() {
    gl::DeleteVertexArrays(1, &vertexArray_);
    gl::DeleteBuffers(1, &buffer_);
}

unsigned VertexBatch::textureOf(const Texture* picture) {
    return picture && picture->whiteBorder() != 0 ? picture->id() : 0;
}

// An empty span counts as flat, and leftover vertices short of a triangle are ignored.
bool VertexBatch::flatColoured(std::span<const BatchVertex> triangles) {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        if (triangles[i].colour != triangles[i + 2].colour ||
            triangles[i + 1].colour != triangles[i + 2].colour)
            return false;
    return true;
}

void VertexBatch::begin(const glm::mat4& matrix) {
    matrix_ = matrix;
    // Uniforms belong to a program, so each needs the new matrix; use() sends it on first need.
    for (Program& p : programs_)
        p.matrixSet = false;
    current_ = nullptr;
    gl::BindVertexArray(vertexArray_);
}

VertexBatch::Program& VertexBatch::use(bool textured, bool flat) {
    // Textured without flat colour gives index 2.
    Program& p = programs_[(textured ? 2 : 0) + (flat ? 1 : 0)];
    if (current_ != &p) {
        p.shader.use();
        current_ = &p;
    }
    if (!p.matrixSet) {
        gl::UniformMatrix4fv(p.matrix, 1, GL_FALSE, glm::value_ptr(matrix_));
        p.matrixSet = true;
    }
    return p;
}

void VertexBatch::upload(std::span<const BatchVertex> vertices) const {
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Replaces the whole store; earlier draws still use the old contents.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                   GL_STREAM_DRAW);
}

void VertexBatch::draw(unsigned texture, bool flat, uint32_t first, uint32_t count) {
    use(texture != 0, flat);
    if (texture != 0) {
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, texture);
    }
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

} // namespace engine
