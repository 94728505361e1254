/*
 * Makes a runner jump as it leaves this trigger, provided its canJump allows it. The player's exit
 * also plays the sound, whether or not a jump follows.
 */
#include "Scripts/EdgeWall.h"

#include "Scripts/Enemy.h"
#include "Scripts/PlayerScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(EdgeWall);

void EdgeWall::start() {
    player = engine::Object::findObjectOfType<PlayerScript>();
}

void EdgeWall::onTriggerExit(engine::Collider& other) {
    engine::Object& runner = other.object();
    if (runner.compareTag("Player")) {
        if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
        // Jump is a sequence, so calling it is not enough: startSequence has to run it, here on
        // the wall.
        if (player && player->canJump) startSequence(player->Jump());
    } else if (runner.compareTag("Enemy")) {
        auto* rival = runner.getComponent<Enemy>();
        if (rival && rival->canJump) startSequence(rival->Jump());
    }
}
