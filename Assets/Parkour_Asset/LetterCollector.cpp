/*
 * Only registers the component, so that scene objects can carry it.
 */
#include "Parkour_Asset/LetterCollector.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(LetterCollector);
