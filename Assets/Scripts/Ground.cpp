/*
 * Registers the Ground marker as a component, all it needs here.
 */
#include "Scripts/Ground.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(Ground);
