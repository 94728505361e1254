#include "Respawn_Player.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorInput.h"
#include "engine/physics/Collider.h"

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
    Respawn();
    if (Player) lastReached = this;
}

void Respawn_Player::onTriggerEnter(engine::Collider& other) {
    auto* character = other.object().getComponent<engine::CharacterMotor>();
    if (!character) return;
    Player = character;
    lastReached = this;
}

void Respawn_Player::Respawn() {
    engine::CharacterMotor* player = Player.get();
    if (!player) {
        engine::Log::warning("Player not assigned or found.");
        return;
    }
    engine::MotorInput::placeCharacter(*player, transform().position());
    player->object().transform().setRotation(transform().rotation());
    player->Stance_Reset();
    player->ResetCameraInput();
    player->Mode_Interrupt();
}

bool Respawn_Player::PutBack(engine::CharacterMotor& character) {
    Respawn_Player* point = lastReached.get();
    if (!point) {
        engine::Log::warning("Respawn_Player: no respawn point reached yet; \"" + character.object().path() +
                             "\" is not put back");
        return false;
    }
    point->Player = &character;
    point->Respawn();
    return true;
}
