/*
 * Uses the frame time itself as the angle: a 0.02 s frame turns the object 0.02 degrees, and a
 * time scale of 0 stops it.
 */
#include "Tovin_Characters/RotateCamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_COMPONENT(RotateCamera);

void RotateCamera::update() {
    transform().rotate({0.0f, engine::Time::deltaTime(), 0.0f});
}
