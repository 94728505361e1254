#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Slider;
}
class DistanceMeter;
class PlayerScript;

// The finish line. Every frame it measures every runner's distance to the flag, ranks the runners and
// fills the progress slider with the runner's progress; the runner's arrival ends the race through the
// race manager (and raises onPlayerFinish, which a course binds to its end window) and stops the
// ranking; a rival's arrival takes that rival out of the race, keeping the standing it had.
class EndFlag : public engine::Behaviour {
public:
    static constexpr float kReachedDistance = 0.01f; // a runner this close to the flag at the start is there
    engine::Ref<engine::Slider> progressSlider;      // the first slider of the scene
    float distanceBetweenPlayer = 0.0f;
    float distanceBeweenPlayerAtStart = 0.0f;
    engine::Ref<PlayerScript> player;
    std::vector<engine::Ref<DistanceMeter>> distanceFromtheEnd; // the runners in standing order
    engine::Ref<engine::Object> playerParent;                   // its children are the runners
    int startPos = 0;                                           // finished rivals: first index still ranked
    engine::BoundEvent onPlayerFinish;

    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
};
