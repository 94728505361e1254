#pragma once
#include <glm/glm.hpp>

namespace engine {

// What each instance of an instanced mesh draw brings: vertex attributes 3 to 8 of the lit and shadow
// programs (shaders/lit.vert, shaders/depth.vert).
struct MeshInstance {
    static constexpr unsigned kFirstAttribute = 3;
    static constexpr unsigned kAttributes = 6; // the model matrix's four columns, colour, texture transform

    glm::mat4 model;
    glm::vec4 colour;
    glm::vec4 uvTransform; // scale in xy, offset in zw
};

} // namespace engine
