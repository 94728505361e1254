#include "engine/ui/MeshGraphic.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(MeshGraphic);

} // namespace engine
