/*
 * Polls the keyboard at each call, so a held key keeps reporting true.
 */
#include "Scripts/SensingParkour/InputHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"

ENGINE_COMPONENT(InputHandler);

bool InputHandler::IsAttemptingClimb() const {
    return engine::Input::getKey(engine::KeyCode::E);
}
