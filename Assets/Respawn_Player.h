#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterMotor;
}

// A respawn point: puts the character at this object's position and rotation, back in its default
// stance, with its movement input cleared and no mode playing. While it has no Player it takes the
// character of the scene and respawns it as soon as it is enabled (a start group shown places the
// character); a point with its Player set respawns only when Respawn is called.
class Respawn_Player : public engine::Behaviour {
public:
    engine::Ref<engine::CharacterMotor> Player;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;
    void start() override;

    void Respawn();

private:
    void takeSceneCharacter();
};
