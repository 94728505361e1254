/*
 * Moves the camera towards the runner in each physics step, and leaves it where it is while no
 * runner is set.
 */
#include "Scripts/CameraControls.h"

#include "Scripts/PlayerScript.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(CameraControls);

void CameraControls::fields(engine::Fields& f) {
    f("offset", offset);
    f("player", player);
    f("cameraSmoothing", cameraSmoothing);
}

void CameraControls::fixedUpdate() {
    if (!player) return;
    playerPosition = player->transform().position();
    // smoothDamp both reads and updates velocity, so clearing it between steps would make the
    // motion jerky. A larger cameraSmoothing makes the camera trail further behind.
    transform().setPosition(engine::maths::smoothDamp(transform().position(), playerPosition + offset,
                                                      velocity, cameraSmoothing, engine::Time::deltaTime()));
}
