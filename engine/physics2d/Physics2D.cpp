/*
 * Forwards gravity to the 2D world of whichever engine is current at the call.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

glm::vec2 Physics2D::gravity() {
    return PhysicsWorld2D::get().gravity();
}

void Physics2D::setGravity(const glm::vec2& gravity) {
    PhysicsWorld2D::get().setGravity(gravity);
}

} // namespace engine
