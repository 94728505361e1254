/*
 * Registers the stub as an engine component, so scene files can name it.
 */
#include "MissionFixture.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(MissionRunnerStub);
