#pragma once
#include "engine/render/BatchVertex.h"
#include "engine/render/Shader.h"

#include <array>
#include <glm/glm.hpp>
#include <span>

namespace engine {

class Texture;

// Draws batch vertices (shaders/batch.vert): texture times colour (batch.frag), or, for texture 0, the
// colour alone (solid.frag), which gives the same pixels as a plain white texture without sampling one.
// Triangles of one colour each can be drawn flat, which gives the same pixels without interpolating the
// colour. Holds the vertex array and the stream buffer the vertices of a pass go through.
class VertexBatch {
public:
    // Throws std::runtime_error when a program cannot be built.
    VertexBatch();
    ~VertexBatch();
    VertexBatch(const VertexBatch&) = delete;
    VertexBatch& operator=(const VertexBatch&) = delete;

    // Starts drawing with this matrix: binds the vertex array; a program is made current by draw().
    void begin(const glm::mat4& matrix);
    // Replaces the buffer's vertices.
    void upload(std::span<const BatchVertex> vertices) const;
    // Triangles of the uploaded vertices [first, first + count), with the texture on unit 0 (0: none);
    // `flat` when each of them is of one colour.
    void draw(unsigned texture, bool flat, uint32_t first, uint32_t count);

    // The texture to draw a picture with: 0 for none, and for a picture that is opaque white all over.
    static unsigned textureOf(const Texture* picture);
    // Whether every triangle (three vertices each) is of one colour.
    static bool flatColoured(std::span<const BatchVertex> triangles);

private:
    struct Program {
        Shader shader;
        int matrix = -1;
        bool matrixSet = false; // since begin()
    };
    Program& use(bool textured, bool flat);

    std::array<Program, 4> programs_; // by textured * 2 + flat
    glm::mat4 matrix_{1.0f};
    const Program* current_ = nullptr;
    unsigned vertexArray_ = 0, buffer_ = 0;
};

} // namespace engine
