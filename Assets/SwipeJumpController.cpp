/*
 * Registers the empty component with the engine; it adds no behaviour.
 */
#include "SwipeJumpController.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(SwipeJumpController);
