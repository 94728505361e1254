#pragma once
#include "engine/render/Texture.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {

// How a mesh's surface looks: a colour multiplied with an optional texture whose coordinates are
// scaled then offset (scrolling the offset moves the picture). Colours with alpha below 1 are drawn
// blended, after the opaque ones. Unlit surfaces ignore the lights.
struct Material {
    glm::vec4 colour{1.0f};
    std::shared_ptr<const Texture> texture;
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    bool lit = true;
    bool castsShadows = true;
};

} // namespace engine
