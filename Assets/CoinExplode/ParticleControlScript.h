#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class ParticleSystem;
class RectTransform;
} // namespace engine

// The end window's coin burst: each time its object is enabled it stands at the screen centre, bursts
// `coinsCount` coins and, a second later, flies every coin to `reachPos` (the gold counter) in about
// `pTime` seconds, a coin going out once it is there. The particles live in screen pixels.
class ParticleControlScript : public engine::Behaviour {
public:
    int coinsCount = 0;
    float timer = 0.0f;
    float pTime = 0.6f;
    engine::Ref<engine::RectTransform> reachPos;

    void fields(engine::Fields& f) override;
    void onEnable() override;

    engine::Sequence Burst(engine::Ref<engine::ParticleSystem> system,
                           engine::Ref<engine::RectTransform> target);

private:
    std::vector<glm::vec3> startPositions_;
};
