#pragma once
#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <vector>

namespace engine {

// A graphic whose mesh the game fills each frame, in canvas units relative to its rect's
// bottom-left corner.
class MeshGraphic : public Graphic {
public:
    struct Vertex {
        glm::vec2 position{0.0f};
        Color color = Color::white();
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices; // triangles

    MeshGraphic() { raycastTarget = false; }
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

} // namespace engine
