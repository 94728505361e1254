#pragma once
#include "Scripts/ObstaclesTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Enemy;
class PlayerScript;

// A course piece of one kind: a runner entering its trigger gains speed, jump strength and animation
// speed (the runner only while below its default speed + 4 and while the race is not paused, the rivals
// without a cap) and starts the kind's move: jump over, slide, boosted jump, vault or long slide.
class Obstacles : public engine::Behaviour {
public:
    engine::Ref<PlayerScript> player; // found when the scene starts
    ObstaclesTypes obstaclesType = ObstaclesTypes::JumpOver;

    void fields(engine::Fields& f) override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void playerEntered(PlayerScript& runner);
    void rivalEntered(Enemy& rival);
};
