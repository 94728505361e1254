/*
 * Registers the state under its plain name, without the namespace.
 */
#include "Parkour_Asset/ParkourAnimation/SwingBehaviour.h"

#include "engine/core/ComponentRegistry.h"

static const engine::RegisterComponent<ParkourAnimation::SwingBehaviour>
    registerSwingBehaviour("SwingBehaviour");
