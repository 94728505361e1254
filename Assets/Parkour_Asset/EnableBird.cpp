/*
 * Acts on each enable, and does nothing while no manager exists.
 */
#include "Parkour_Asset/EnableBird.h"

#include "Parkour_Asset/Zerk_GameManager.h"
#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(EnableBird);

void EnableBird::onEnable() {
    if (Zerk_GameManager::instance) Zerk_GameManager::instance->ActiveAteBirds();
}
