/*
 * Registers the component and ties its one number to scene data.
 */
#include "engine/motor/SharedFloat.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(SharedFloat);

void SharedFloat::fields(Fields& f) {
    f("Value", Value);
}

} // namespace engine
