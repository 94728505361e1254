#include "TestComponents.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(Recorder);
ENGINE_COMPONENT(Holder);
ENGINE_COMPONENT(KeptService);
