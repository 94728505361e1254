/*
 * Passes a burst's time and count to Fields under fixed names.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/core/Fields.h"

namespace engine {

void ParticleBurst::fields(Fields& f) {
    f("time", time);
    f("count", count);
}

} // namespace engine
