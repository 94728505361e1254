#include "engine/geometry/Model.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace engine {

int Model::find(std::string_view name) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<glm::mat4> Model::partMatrices() const {
    std::vector<glm::mat4> matrices(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        if (p.parent >= static_cast<int>(i))
            throw std::invalid_argument("Model: part " + p.name + " comes before its parent");
        glm::mat4 local = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
                          glm::scale(glm::mat4(1.0f), p.scale);
        matrices[i] = p.parent >= 0 ? matrices[static_cast<size_t>(p.parent)] * local : local;
    }
    return matrices;
}

} // namespace engine
