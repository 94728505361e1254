#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterMotor;
}

// A respawn point: puts the character at this object's position and rotation, stopped, back in its
// default stance, with its movement input cleared and no mode playing (its follow camera comes along).
// While it has no Player it takes the character of the scene and respawns it as soon as it is enabled
// (a start group shown places the character); a point with its Player set respawns only when Respawn is
// called. A point with a trigger collider is also passed by the character: the one that walks through
// it becomes its Player, and the point becomes the scene's last reached one, where the character is
// put back after a revive or a fall (PutBack).
class Respawn_Player : public engine::Behaviour {
public:
    engine::Ref<engine::CharacterMotor> Player;

    // The point the character reached last (the one that placed it at the start, or the last one
    // passed); absent before any.
    static inline engine::Ref<Respawn_Player> lastReached;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void Respawn();
    // Puts `character` back at the last reached point; false (and a warning) when there is none.
    static bool PutBack(engine::CharacterMotor& character);

private:
    void takeSceneCharacter();
};
