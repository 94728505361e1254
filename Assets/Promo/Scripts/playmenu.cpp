/*
 * Exposes play as a named operation, which loads its scene by number, so reordering the build list
 * changes the target.
 */
#include "Promo/Scripts/playmenu.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"

ENGINE_COMPONENT(playmenu);

void playmenu::ops(engine::Ops& o) {
    o("play", &playmenu::play);
}

void playmenu::play() {
    engine::SceneManager::loadScene(2);
}
