#pragma once
#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A graphic whose mesh the game fills each frame, in canvas units relative to its rect's
// bottom-left corner, coloured by its vertices times its colour and, with a sprite, textured by each
// vertex's texture coordinates (0..1 over the picture, v up); additive ones add their light to what is
// beneath, as glowing particles do.
class MeshGraphic : public Graphic {
public:
    struct Vertex {
        glm::vec2 position{0.0f};
        Color color = Color::white();
        glm::vec2 uv{0.0f};
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices; // triangles
    std::string sprite;            // a SpriteLibrary picture; "" for plain colour
    bool additive = false;

    void fields(Fields& f) override;

    MeshGraphic() { raycastTarget = false; }
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

} // namespace engine
