/*
 * Moves a character onto this object, either on request or by itself while none is assigned.
 * onEnable and start both try to take one, and the filled Player is what keeps the second try from
 * respawning it again.
 */
#include "Respawn_Player.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"

ENGINE_COMPONENT(Respawn_Player);

void Respawn_Player::fields(engine::Fields& f) {
    f("Player", Player);
}

void Respawn_Player::ops(engine::Ops& o) {
    o("Respawn", &Respawn_Player::Respawn);
}

void Respawn_Player::onEnable() {
    takeSceneCharacter();
}

void Respawn_Player::start() {
    takeSceneCharacter();
}

void Respawn_Player::takeSceneCharacter() {
    if (Player) return;
    Player = engine::Object::findObjectOfType<engine::CharacterMotor>();
    // If the search found nothing, this call only logs a warning and Player stays empty, so the
    // next start or enable searches again.
    Respawn();
}

void Respawn_Player::Respawn() {
    engine::CharacterMotor* player = Player.get();
    if (!player) {
        engine::Log::warning("Player not assigned or found.");
        return;
    }
    engine::Transform& t = player->object().transform();
    t.setPosition(transform().position());
    t.setRotation(transform().rotation());
    player->Stance_Reset();
    player->ResetCameraInput();
    player->Mode_Interrupt();
}
