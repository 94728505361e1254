#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Particle.h"
#include "engine/ui/MeshGraphic.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

// Draws the particle system of its object inside the interface: every frame one quad per live particle,
// at the particle's place (the particles live in screen pixels, from the bottom-left corner), turned by
// its rotation, sized by its size and tinted by its colour, with its tile of the texture sheet. The
// system's own drawing in the world is switched off.
class UIParticleSystem : public engine::MeshGraphic {
public:
    engine::Ref<engine::ParticleSystem> particleSystem;

    void awake() override;
    void lateUpdate() override;

private:
    std::vector<engine::Particle> buffer_;
};
