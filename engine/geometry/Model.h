#pragma once
#include "engine/geometry/Primitive.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A simple composed model: a tree of parts, each a primitive shape (or an empty pivot) placed relative
// to its parent. Parents come before their children. Pivots sit at joints (shoulders, hips, wing roots,
// wheel hubs) so that turning a pivot moves the limb hanging from it.
struct Model {
    struct Part {
        std::string name;
        int parent = -1; // index into parts, -1 for the model's root
        Primitive shape = Primitive::None;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec4 colour{1.0f};
    };

    std::vector<Part> parts;

    // Index of the part with this name, or -1.
    int find(std::string_view name) const;
    // Each part's transform into model space. Throws std::invalid_argument if a parent comes after its child.
    std::vector<glm::mat4> partMatrices() const;
};

} // namespace engine
