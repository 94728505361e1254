#include "Scripts/Checkpoint.h"

#include "Scripts/Enemy.h"
#include "Scripts/PlayerScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(Checkpoint);

void Checkpoint::fields(engine::Fields& f) {
    f("correspondingPlatform", correspondingPlatform);
}

void Checkpoint::start() {
    player = engine::Object::findObjectOfType<PlayerScript>();
}

void Checkpoint::onTriggerEnter(engine::Collider& other) {
    engine::Object& runner = other.object();
    if (runner.compareTag("Player")) {
        if (!player) return;
        player->lastCheckpoint = &object();
        if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
        if (engine::Object* marker = object().child(1))
            marker->setActive(false);
        else
            engine::Log::warning("Checkpoint: " + object().path() +
                                 " has no second child to switch off when passed");
    } else if (runner.compareTag("Enemy")) {
        auto* rival = runner.getComponent<Enemy>();
        if (!rival) return;
        rival->lastCheckpoint = &object();
        if (correspondingPlatform.empty()) return;
        const int r = engine::Random::range(0, static_cast<int>(correspondingPlatform.size()));
        rival->nearestPlatform = correspondingPlatform[static_cast<size_t>(r)];
    }
}
