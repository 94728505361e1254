/*
 * Registers the component under its own name; its behaviour is inherited.
 */
#include "Brask/BigBannerCalling.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(BigBannerCalling);
