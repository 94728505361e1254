/*
 * Registers engine::SwingState under the plain name "SwingState" and leaves activation wholly to
 * MotorState.
 */
#include "Parkour_Asset/States/SwingState.h"

#include "engine/core/ComponentRegistry.h"

static const engine::RegisterComponent<engine::SwingState> registerSwingState("SwingState");

namespace engine {

bool SwingState::TryActivate() {
    return MotorState::TryActivate();
}

} // namespace engine
