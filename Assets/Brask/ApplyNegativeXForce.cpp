/*
 * Remembers the starting x and z, then puts them back on each update if anything has moved the
 * object sideways.
 */
#include "Brask/ApplyNegativeXForce.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

ENGINE_COMPONENT(ApplyNegativeXForce);

void ApplyNegativeXForce::start() {
    const glm::vec3 p = transform().position();
    initialX = p.x;
    initialZ = p.z;
}

void ApplyNegativeXForce::update() {
    const glm::vec3 p = transform().position();
    // Passes on the current height, so vertical movement is kept.
    if (p.x != initialX || p.z != initialZ) transform().setPosition({initialX, p.y, initialZ});
}
