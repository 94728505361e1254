/*
 * On the runner's touch, hands the character number to the game manager, opens the panel, freezes
 * game time and retires the point.
 */
#include "Brask/EnableCharacterTryPanel.h"

#include "Tovin_Characters/GameManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(EnableCharacterTryPanel);

void EnableCharacterTryPanel::fields(engine::Fields& f) {
    f("TryPanel", TryPanel);
    f("charactervalue", charactervalue);
}

void EnableCharacterTryPanel::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (GameManager::Instance) GameManager::Instance->SpawnRuntimeValue = charactervalue;
    engine::setActiveIfPresent(TryPanel, true);
    // Nothing here starts time again; whatever closes the panel has to restore the scale.
    engine::Time::setTimeScale(0.0f);
    object().setActive(false);
}
