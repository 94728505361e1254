/*
 * Registers the empty marker component with the engine's component registry.
 */
#include "Brask/EnableRagdoll.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(EnableRagdoll);
