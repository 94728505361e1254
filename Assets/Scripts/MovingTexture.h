#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class MeshRenderer;
}

// Scrolls the picture of its object's renderer (its own material instance) by `moveDirection` texture
// units per second.
class MovingTexture : public engine::Behaviour {
public:
    glm::vec2 moveDirection{0.0f, 0.5f};
    engine::Ref<engine::MeshRenderer> rendererer;

    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;
};
